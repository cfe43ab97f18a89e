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
    // Local wall-clock time, as MS-DOS kept it.
    std::uint16_t dosTime;
    std::uint16_t dosDate;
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
// which holds the rest of what libzip reads: the chosen end record alone
// (with the zip64 locator before it, when it has one), its comment dropped,
// behind enough zeros that libzip's search for end records finds no other.
// libzip tries every end record it finds, and checks every local header for
// each once there are two: shown one, it reads one directory. When its
// records hold extra fields or comments that libzip would keep and nobody
// reads, the tail starts with the directory without them (and the zip64 end
// record), and `upTo` is where the directory starts. The directory stands
// at [directoryAt, directoryEnd) in what libzip is shown.
struct ShownArchive {
    std::uint64_t upTo;
    std::vector<std::uint8_t> tail;
    std::uint64_t directoryAt;
    std::uint64_t directoryEnd;
};

// What libzip made of a shown archive: the entry count it read, null when it
// cannot open it; and whether it read any of the directory, without which its
// verdict is the end record's alone, not the directory's.
struct LibzipOpening {
    std::optional<std::uint64_t> count;
    bool readDirectory;
};

// libzip opened on `shown`. Whatever it opened stays open until the next
// call.
using OpenInLibzip = std::function<LibzipOpening(ShownArchive shown)>;
// Whether `record` is what the libzip opened last read as its entry of that
// index.
using LibzipAgrees = std::function<bool(std::uint64_t index, const CentralRecord& record)>;

// The central directory of the archive's last end record whose directory
// libzip, shown that end record alone, reads record by record as the library
// does (`agrees`); null when none is. A candidate costs a few bytes until its
// directory starts with a record's signature; the records of all candidates'
// directories are then walked together, each once, and libzip is asked only
// about a directory whose records fill it exactly in the number its end
// record counts. libzip reads each directory place once at most, and the
// directories made lean for libzip, read by libzip and read by the library
// never pass four times the archive's size in all.
std::optional<CentralDirectory> readCentralDirectory(ArchiveBytes& bytes, const OpenInLibzip& open,
                                                     const LibzipAgrees& agrees);

// The central record standing at `at`, read afresh.
std::optional<CentralRecord> readCentralRecord(ArchiveBytes& bytes, std::uint64_t at);

} // namespace unzip32
