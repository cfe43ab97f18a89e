// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/listing_reader.h"

namespace ostrilo {
namespace {

// Blank lines are kept, since ReadListing counts lines from both ends, but a line end closing the
// text adds no empty line: "a\r\n\r\nb\n" gives "a", "" and "b".
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // CR LF is one line end; taken as two, it would add an empty line after each and shift the
        // lines that are skipped.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

// Cuts the word off the front of the caller's line, so successive calls walk along it. Once the
// line is used up, each further call gives an empty word.
std::string_view nextWord(std::string_view& line) {
    const std::size_t begin = line.find_first_not_of(' ');
    if (begin == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(begin);
    const std::size_t end = line.find(' ');
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return word;
}

} // namespace

ListingEntries ReadListing(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    const std::vector<std::string_view> lines = splitLines(text);
    ListingEntries entries;
    const std::size_t count = lines.size() > 4 ? lines.size() - 4 : 0;
    for (auto* words : {&entries.names, &entries.sizes, &entries.dates, &entries.times, &entries.crcs})
        words->reserve(count);
    // Adding to i avoids subtracting from an unsigned size, which would wrap below two lines.
    // Seven lines give the entries at 2, 3 and 4.
    for (std::size_t i = 2; i + 2 < lines.size(); ++i) {
        std::string_view line = lines[i];
        // The calls must follow the column order. Every line adds to all five lists, even when
        // words are missing, so one index fits them all.
        entries.names.push_back(nextWord(line));
        entries.sizes.push_back(nextWord(line));
        entries.dates.push_back(nextWord(line));
        entries.times.push_back(nextWord(line));
        entries.crcs.push_back(nextWord(line));
    }
    return entries;
}

} // namespace ostrilo
