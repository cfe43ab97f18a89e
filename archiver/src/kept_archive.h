// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "open_archive.h"

#include <memory>
#include <string>
#include <sys/stat.h>

namespace unzip32 {

// The archive the library opened last, kept for the next call on the same
// file: a run checks, lists and extracts from one archive after another, and
// opening reads every central record again. A file whose device, inode, size,
// modification or change time changed, or a path now naming another file, is
// opened afresh. File times move in steps of a clock tick, so a file
// rewritten within one can still pass: extraction reads again what it relies
// on (OpenArchive::unchangedSinceCheck).
class KeptArchive {
public:
    // The archive at `path`, or null when it cannot be opened. Valid until
    // the next call; callers serialise their calls.
    OpenArchive* get(const std::string& path);

private:
    std::string path_;
    struct stat file_ {};
    std::unique_ptr<OpenArchive> archive_;
};

// "path" or path: the quotes around a path are not part of it.
std::string unquoted(const char* path);

} // namespace unzip32
