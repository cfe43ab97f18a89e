// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "archive_bytes.h"
#include "central_directory.h"

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <zip.h>

namespace unzip32 {

// A file entry as the listing shows it. Its name lives in the archive's
// names, or in its listing text once that is made.
struct ListedEntry {
    zip_uint64_t index;
    std::string_view name;
    zip_uint64_t size;
    // As the central directory gives them.
    std::uint16_t dosTime;
    std::uint16_t dosDate;
    std::uint32_t crc;
};

// One archive opened by libzip, with what the library works out about it
// once: its listed entries and their index by name, the listing text, and
// whether its headers agree. Kept between calls for as long as the file
// stays the same.
class OpenArchive {
public:
    // Null when no end record in the bytes names a central directory that
    // libzip, shown that end record alone, reads record by record as the
    // library does.
    static std::unique_ptr<OpenArchive> open(std::unique_ptr<ArchiveBytes> bytes);
    ~OpenArchive();
    OpenArchive(const OpenArchive&) = delete;
    OpenArchive& operator=(const OpenArchive&) = delete;

    zip_t* zip() const { return zip_; }
    // File entries in archive order, each under a name no other one shares.
    const std::vector<ListedEntry>& entries();
    const ListedEntry* find(std::string_view name);
    const CentralRecord& record(zip_uint64_t index) const { return directory_.records[index]; }
    // True when every local header agrees with its central record and no
    // entry's data overlaps another's or runs past its room.
    bool consistent();
    // True when the archive is consistent and the entry's central record and
    // local header, read again now, are still the ones checked.
    bool unchangedSinceCheck(zip_uint64_t index);
    const std::string& listing();

private:
    OpenArchive(std::unique_ptr<ArchiveBytes> bytes, zip_t* zip, CentralDirectory directory);

    std::unique_ptr<ArchiveBytes> bytes_; // outlives zip_, which may read from its memory
    zip_t* zip_;
    CentralDirectory directory_;
    bool listed_ = false;
    std::vector<ListedEntry> entries_;
    std::vector<std::string> names_; // until the listing holds them
    std::unordered_map<std::string_view, std::size_t> byName_;
    bool checked_ = false;
    std::optional<std::vector<std::uint64_t>> rooms_; // each entry's room end, once consistent
    std::optional<std::string> listing_;
};

} // namespace unzip32
