// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "open_archive.h"

#include <functional>
#include <string>
#include <string_view>

namespace unzip32 {

struct Outcome {
    int code;
    std::string message;
    // A listing is the archive's own text, not a copy: valid for as long as
    // the archive it came from is.
    const std::string* listing = nullptr;

    std::string_view text() const { return listing ? std::string_view(*listing) : std::string_view(message); }
};

// Finds the archive a command names: null when it cannot be opened.
using ArchiveFinder = std::function<OpenArchive*(const std::string& path)>;

// Runs one command text of the library's contract on the archives `find`
// gives, with the code and the whole output text.
Outcome runCommand(const char* command, const ArchiveFinder& find);

} // namespace unzip32
