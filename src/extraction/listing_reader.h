// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrilo {

// Entry names, size words and modification times of an archive listing,
// item for item.
struct ListingEntries {
    std::vector<std::string> names;
    std::vector<std::string> sizes;
    // The third and fourth words ("2026-12-17 08:30"), empty when the line
    // has none.
    std::vector<std::string> modified;
    // The fifth word (the entry's CRC-32 in hexadecimal), empty when the
    // line has none.
    std::vector<std::string> crcs;
};

// Cuts a listing into entries: lines end at CR, LF or CR LF, the first two
// and last two lines are skipped, and of each line the first word is the
// name, the second the size, the next two the time and the fifth the CRC-32,
// words being cut at spaces alone. Reads up to
// the first NUL; never fails.
ListingEntries ReadListing(std::string_view text);

} // namespace ostrilo
