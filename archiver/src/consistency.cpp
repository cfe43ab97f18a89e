// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "consistency.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <zip.h>

namespace unzip32 {
namespace {

constexpr std::uint8_t kLocalSignature[] = {'P', 'K', 3, 4};
constexpr std::uint64_t kLocalSize = 30;
constexpr std::uint16_t kEncrypted = 0x0001;
// Deflate cannot expand data more than about 1032 times.
constexpr std::uint64_t kLargestDeflateRatio = 1032;
constexpr std::uint64_t kLargestSize = std::numeric_limits<std::int64_t>::max();

std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

bool sizesArePlausible(const CentralRecord& record) {
    if (record.size > kLargestSize || record.compressedSize > kLargestSize)
        return false;
    if (record.flags & kEncrypted)
        return true;
    if (record.method == ZIP_CM_STORE)
        return record.size == record.compressedSize;
    if (record.method == ZIP_CM_DEFLATE)
        return record.size / kLargestDeflateRatio <= record.compressedSize;
    return true;
}

} // namespace

bool localHeaderAgrees(ArchiveBytes& bytes, const CentralRecord& record, std::uint64_t limit) {
    std::uint8_t header[kLocalSize];
    if (!bytes.read(record.localOffset, header, sizeof header) ||
        std::memcmp(header, kLocalSignature, 4) != 0)
        return false;
    const std::uint16_t method = le16(header + 8), nameLength = le16(header + 26),
                        extraLength = le16(header + 28);
    if (method != record.method || nameLength != record.rawName.size())
        return false;
    std::string name(nameLength, '\0');
    if (!bytes.read(record.localOffset + kLocalSize, name.data(), name.size()) || name != record.rawName)
        return false;
    // Offsets and sizes are below 2^63 here, so the sum cannot wrap.
    const std::uint64_t dataEnd =
        record.localOffset + kLocalSize + nameLength + extraLength + record.compressedSize;
    return dataEnd <= limit;
}

std::optional<std::vector<std::uint64_t>> checkedRooms(ArchiveBytes& bytes,
                                                       const CentralDirectory& directory) {
    const std::vector<CentralRecord>& records = directory.records;
    if (directory.offset > bytes.size())
        return std::nullopt;
    for (const CentralRecord& record : records)
        if (!sizesArePlausible(record) || record.compressedSize > bytes.size() ||
            record.localOffset >= directory.offset)
            return std::nullopt;
    // In file order each entry's room ends where the next one's header
    // starts, or at the central directory: two records that share data (the
    // overlap "bomb") leave one of them no room at all.
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return records[a].localOffset < records[b].localOffset; });
    std::vector<std::uint64_t> rooms(records.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::uint64_t limit =
            i + 1 < order.size() ? records[order[i + 1]].localOffset : directory.offset;
        if (!localHeaderAgrees(bytes, records[order[i]], limit))
            return std::nullopt;
        rooms[order[i]] = limit;
    }
    return rooms;
}

} // namespace unzip32
