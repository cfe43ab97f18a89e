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

// The archive as libzip is shown it: its first `upTo` bytes, then `tail`,
// which holds the chosen end record alone (with the zip64 locator before it,
// when it has one), its comment dropped, behind enough zeros that libzip's
// search for end records finds no other. libzip tries every end record it
// finds, and checks every local header for each once there are two: shown
// one, it reads one directory.
struct ShownArchive {
    std::uint64_t upTo;
    std::vector<std::uint8_t> tail;
};

// libzip opened on `shown`: the entry count it read, null when it cannot open
// it. Whatever it opened stays open until the next call.
using OpenInLibzip = std::function<std::optional<std::uint64_t>(ShownArchive shown)>;
// Whether `record` is what the libzip opened last read as its entry of that
// index.
using LibzipAgrees = std::function<bool(std::uint64_t index, const CentralRecord& record)>;

// The central directory of the archive's last end record whose directory
// libzip, shown that end record alone, reads record by record as the library
// does (`agrees`); null when none is. A candidate costs a few bytes until its
// directory starts with a record's signature, each directory place is read
// once, and the directories libzip and the library read in all never pass
// three times the archive's size.
std::optional<CentralDirectory> readCentralDirectory(ArchiveBytes& bytes, const OpenInLibzip& open,
                                                     const LibzipAgrees& agrees);

// The central record standing at `at`, read afresh.
std::optional<CentralRecord> readCentralRecord(ArchiveBytes& bytes, std::uint64_t at);

} // namespace unzip32
