#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <zip.h>

namespace unzip32 {

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ZipCloser>;

// Opens read-only; null when the file is no zip archive libzip accepts.
Archive openArchive(const std::string& path, bool checkConsistency);

// A file entry as the listing shows it.
struct ListedEntry {
    zip_uint64_t index;
    std::string name;
    zip_uint64_t size;
    std::time_t modified;
};

// The archive's file entries in archive order: no folders, links or other
// special entries.
std::vector<ListedEntry> listedEntries(zip_t* archive);

// The first file entry, in archive order, listed under `name`.
std::optional<ListedEntry> findListedEntry(zip_t* archive, std::string_view name);

// "path" or path: the quotes around a path are not part of it.
std::string unquoted(const char* path);

} // namespace unzip32
