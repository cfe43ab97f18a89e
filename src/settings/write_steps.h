// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace ostrilo {

// The steps of each way a file is written, each announced to the watcher
// before it is taken, so that a test can end or pause the process at any.
enum class WriteStep {
    // Beside the file, then renamed over it.
    SideFile,
    SideWrite,
    Rename,
    // In place, under the mark on the file itself.
    Mark,
    Reserve,
    Write,
    Truncate,
    Sync,
    DropMark,
    // A read putting back the old text of a write in place cut short.
    Mend,
    DropMendedMark,
    Done
};

void watchWriteSteps(void (*watcher)(WriteStep));
void announceWriteStep(WriteStep step);

} // namespace ostrilo
