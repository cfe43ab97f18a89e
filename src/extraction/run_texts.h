// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace ostrilo {

// A text the run shows, in the language chosen at start. The preview says
// the same words for the same refusals.
struct RunText {
    const char* source;
    operator QString() const;
};

extern const RunText kCannotLoad;
extern const RunText kBusy;
extern const RunText kUnsupported;
extern const RunText kExtracted;
extern const RunText kExtractFailed;
extern const RunText kCopyFailed;
extern const RunText kUnusableName;
extern const RunText kNoPostPetFolder;
// A file that is there but that the user may not read.
extern const RunText kCannotRead;
// An archive refused while another program still writes it (a download).
extern const RunText kStillBeingWritten;
// The archive changed in place between its check and an entry's extraction.
extern const RunText kArchiveChanged;
// ... or while the entry was being extracted: what was written may come from
// the changed file.
extern const RunText kArchiveChangedWhileExtracting;

// Why the run wrote no file where the history could not keep what stood
// there (`replacing`) or could not record a new file: in the kind folder, or
// as the snack's copy in the store folder. The run's box names the file on a
// line of its own after it.
QString keepFailedReason(bool storeCopy, bool replacing);

} // namespace ostrilo
