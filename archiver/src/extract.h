// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "open_archive.h"

#include <string>

namespace unzip32 {

struct ExtractResult {
    int code;
    std::string message;
};

// Extracts the file entry listed under `name` into `destination`, as the
// -x -j command of the library's contract says; the message of a success is
// the written file's name and a line end.
ExtractResult extractEntry(OpenArchive& archive, const std::string& destination, const std::string& name);

// What extractEntry would answer for `name` on success, or the error it
// would give for this archive and name as it was checked, with nothing
// written: the -n command of the library's contract. Unlike an extraction,
// it does not read the entry's records again (the kept archive's times
// tell a file changed on disk).
ExtractResult nameToBeWritten(OpenArchive& archive, const std::string& name);

} // namespace unzip32
