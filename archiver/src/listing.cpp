// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listing.h"

#include "dos_time.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace unzip32 {
namespace {

// `width` digits in `base`, leading zeros and all, of a value known to fit:
// snprintf for each of many thousand lines took a quarter of the listing.
char* putDigits(char* at, std::uint64_t value, int width, unsigned base = 10) {
    for (int i = width - 1; i >= 0; --i) {
        at[i] = "0123456789abcdef"[value % base];
        value /= base;
    }
    return at + width;
}

// " SIZE YYYY-MM-DD HH:MM CRC\n"
std::string_view entryFields(const ListedEntry& entry, char (&fields)[64]) {
    const std::tm local = dosTimeAsLocalFields(entry.dosTime, entry.dosDate);
    char* at = fields;
    *at++ = ' ';
    at = std::to_chars(at, fields + sizeof fields, static_cast<std::uint64_t>(entry.size)).ptr;
    *at++ = ' ';
    // A DOS year is at most 2107, even carried over by mktime.
    at = putDigits(at, static_cast<std::uint64_t>(local.tm_year + 1900), 4);
    *at++ = '-';
    at = putDigits(at, static_cast<std::uint64_t>(local.tm_mon + 1), 2);
    *at++ = '-';
    at = putDigits(at, static_cast<std::uint64_t>(local.tm_mday), 2);
    *at++ = ' ';
    at = putDigits(at, static_cast<std::uint64_t>(local.tm_hour), 2);
    *at++ = ':';
    at = putDigits(at, static_cast<std::uint64_t>(local.tm_min), 2);
    *at++ = ' ';
    at = putDigits(at, entry.crc, 8, 16);
    *at++ = '\n';
    return {fields, static_cast<std::size_t>(at - fields)};
}

} // namespace

std::string formatListing(const std::vector<ListedEntry>& entries) {
    std::string text = "Name Size Modified CRC-32\n---- ---- -------- ------\n";
    // Reserved whole: growing a listing of hundreds of megabytes by
    // doubling would hold it one and a half times over while it moves.
    std::size_t length = text.size() + 128;
    for (const ListedEntry& entry : entries)
        length += entry.name.size() + 56;
    text.reserve(length);
    zip_uint64_t total = 0;
    char fields[64];
    for (const ListedEntry& entry : entries) {
        text += entry.name;
        text += entryFields(entry, fields);
        total += entry.size;
    }
    std::snprintf(fields, sizeof fields, "%zu files, %" PRIu64 " bytes\n", entries.size(),
                  static_cast<std::uint64_t>(total));
    text += "---- ---- -------- ------\n";
    text += fields;
    return text;
}

} // namespace unzip32
