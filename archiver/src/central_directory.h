#pragma once

#include "archive_bytes.h"

#include <cstdint>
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
};

struct CentralDirectory {
    std::uint64_t offset;
    std::vector<CentralRecord> records; // in directory order, as libzip indexes them
};

// Every end-of-directory record in the archive's tail, from the last one
// back, read into its records; null for those that do not read whole.
// `expected` is the entry count libzip found: a directory of another count
// is not the one libzip read.
std::optional<CentralDirectory> readCentralDirectory(ArchiveBytes& bytes, std::uint64_t expected);

} // namespace unzip32
