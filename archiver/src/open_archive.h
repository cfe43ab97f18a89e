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

// A file entry as the listing shows it.
struct ListedEntry {
    zip_uint64_t index;
    std::string name;
    zip_uint64_t size;
    std::time_t modified;
};

// One archive opened by libzip, with what the library works out about it
// once: its listed entries and their index by name, the listing text, and
// whether its headers agree. Kept between calls for as long as the file
// stays the same.
class OpenArchive {
public:
    // Null when libzip cannot open the bytes or the central directory cannot
    // be read the way libzip read it.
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
    const std::string& listing();

private:
    OpenArchive(std::unique_ptr<ArchiveBytes> bytes, zip_t* zip, CentralDirectory directory);
    bool crossChecked() const;

    std::unique_ptr<ArchiveBytes> bytes_; // outlives zip_, which may read from its memory
    zip_t* zip_;
    CentralDirectory directory_;
    bool listed_ = false;
    std::vector<ListedEntry> entries_;
    std::unordered_map<std::string_view, std::size_t> byName_;
    std::optional<bool> consistent_;
    std::optional<std::string> listing_;
};

} // namespace unzip32
