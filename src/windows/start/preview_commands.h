// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <cstdio>

namespace ostrilo {

// "--preview ARCHIVE": each entry on a line of its own, with what extracting
// it would do to the PostPet folder the settings name and, as the window
// starts with its copy box ticked, to the store folder. 0 when the run would
// accept the archive, 1 when it would refuse it or cannot read it, or the
// settings cannot be read (said as such, with the file).
int printPreview(const QString& archive, std::FILE* out, std::FILE* err);

// "--preview ARCHIVE ENTRY": the text entry decoded to UTF-8; 1 when it is no
// text, too large, or not in the archive. ENTRY is the listed name, or the
// name as "--preview ARCHIVE" printed it.
int printPreviewEntry(const QString& archive, const QString& entry, std::FILE* out, std::FILE* err);

} // namespace ostrilo
