// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "run_command.h"

#include "command.h"
#include "extract.h"
#include "unzip32.h"

namespace unzip32 {

// Splits one command text into words, matches their number and switches against three forms, and
// only then asks `find` for the archive, so a malformed command never gets that far. A null
// command counts as an empty text, and failures leave early with a code and a message.
Outcome runCommand(const char* command, const ArchiveFinder& find) {
    const auto words = splitCommand(command ? command : "");
    if (!words)
        return {UNZIP32_ERROR_COMMAND, "a double quote that neither opens nor closes a word\n"};
    const std::vector<std::string>& w = *words;
    const bool list = w.size() == 2 && w[0] == "-l";
    const bool name = w.size() == 3 && w[0] == "-n";
    const bool extract = w.size() == 5 && w[0] == "-x" && w[1] == "-j";
    if (!list && !name && !extract)
        return {UNZIP32_ERROR_COMMAND, "unknown command\n"};
    // `-j` pushes the archive to the third word of `-x`; the other two forms have it second.
    const std::string& path = extract ? w[2] : w[1];
    OpenArchive* archive = find(path);
    if (!archive)
        return {UNZIP32_ERROR_ARCHIVE, "cannot open archive: " + path + "\n"};
    if (list)
        return {UNZIP32_OK, {}, &archive->listing()};
    ExtractResult result = name ? nameToBeWritten(*archive, w[2]) : extractEntry(*archive, w[3], w[4]);
    if (result.code != UNZIP32_OK)
        result.message += "\n";
    return {result.code, std::move(result.message)};
}

} // namespace unzip32
