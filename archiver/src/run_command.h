// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "open_archive.h"

#include <functional>
#include <string>

namespace unzip32 {

struct Outcome {
    int code;
    std::string text;
};

// Finds the archive a command names: null when it cannot be opened.
using ArchiveFinder = std::function<OpenArchive*(const std::string& path)>;

// Runs one command text of the library's contract on the archives `find`
// gives, with the code and the whole output text.
Outcome runCommand(const char* command, const ArchiveFinder& find);

} // namespace unzip32
