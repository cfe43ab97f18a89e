// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "archive_bytes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace unzip32 {

// What the central directory says of one entry, as the consistency checks
// need it: libzip keeps the local header's offset to itself.
struct CentralRecord {
    std::uint64_t localOffset;
    std::uint64_t compressedSize;
    std::uint64_t size;
    std::uint32_t crc;
    std::uint16_t flags;
    std::uint16_t method;
    std::string rawName;
    // The name of an Info-ZIP Unicode Path extra field, which libzip takes
    // in place of the raw name when it belongs to it.
    std::optional<std::string> unicodeName;
    // Where the record itself stands in the archive.
    std::uint64_t at;

    bool operator==(const CentralRecord&) const = default;
};

struct CentralDirectory {
    std::uint64_t offset;
    std::vector<CentralRecord> records; // in directory order, as libzip indexes them
};

// Whether `record` is what libzip read for its entry of that index.
using LibzipAgrees = std::function<bool(std::uint64_t index, const CentralRecord& record)>;

// The central directory libzip read, found among the archive's
// end-of-directory records (from the last one back) and proven record by
// record with `agrees`; null when none is. `expected` is the entry count
// libzip found. A candidate costs a few bytes until its directory starts
// with a record's signature, each directory place is read once, and the
// records read in all never pass twice the archive's size: no archive makes
// the search cost more than reading it twice.
std::optional<CentralDirectory> readCentralDirectory(ArchiveBytes& bytes, std::uint64_t expected,
                                                     const LibzipAgrees& agrees);

// The central record standing at `at`, read afresh.
std::optional<CentralRecord> readCentralRecord(ArchiveBytes& bytes, std::uint64_t at);

} // namespace unzip32
