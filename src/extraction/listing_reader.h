// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>
#include <vector>

namespace ostrilo {

// The words of an archive listing, item for item, as views of its text: a
// listing of many thousand entries cost as much again in copies of its
// words as in reading them.
struct ListingEntries {
    std::vector<std::string_view> names;
    std::vector<std::string_view> sizes;
    // The third and fourth words ("2026-12-17", "08:30"), empty when the
    // line has none.
    std::vector<std::string_view> dates;
    std::vector<std::string_view> times;
    // The fifth word (the entry's CRC-32 in hexadecimal), empty when the
    // line has none.
    std::vector<std::string_view> crcs;
};

// Cuts a listing into entries: lines end at CR, LF or CR LF, the first two
// and last two lines are skipped, and of each line the first word is the
// name, the second the size, the next two the date and time and the fifth
// the CRC-32, words being cut at spaces alone. Reads up to the first NUL;
// never fails. The views are valid as long as `text` is.
ListingEntries ReadListing(std::string_view text);

} // namespace ostrilo
