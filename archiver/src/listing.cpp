// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing.h"

#include "dos_time.h"

#include <cinttypes>
#include <cstdio>

namespace unzip32 {

std::string formatListing(const std::vector<ListedEntry>& entries) {
    std::string text = "Name Size Modified CRC-32\n---- ---- -------- ------\n";
    // Reserved whole: growing a listing of hundreds of megabytes by
    // doubling would hold it one and a half times over while it moves.
    std::size_t length = text.size() + 128;
    for (const ListedEntry& entry : entries)
        length += entry.name.size() + 56;
    text.reserve(length);
    zip_uint64_t total = 0;
    char fields[80];
    for (const ListedEntry& entry : entries) {
        const std::tm local = dosTimeAsLocalFields(entry.dosTime, entry.dosDate);
        std::snprintf(fields, sizeof fields, " %" PRIu64 " %04d-%02d-%02d %02d:%02d %08" PRIx32 "\n",
                      static_cast<std::uint64_t>(entry.size), local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, entry.crc);
        text += entry.name;
        text += fields;
        total += entry.size;
    }
    std::snprintf(fields, sizeof fields, "%zu files, %" PRIu64 " bytes\n", entries.size(),
                  static_cast<std::uint64_t>(total));
    text += "---- ---- -------- ------\n";
    text += fields;
    return text;
}

} // namespace unzip32
