#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>
#include <zip.h>

namespace unzip32 {

// The bytes of one archive, from an open file or from memory, read at given
// offsets. Reads of a file go through a small window so that walking the
// local headers of many small entries costs few system calls.
class ArchiveBytes {
public:
    // Takes the descriptor over; its size is taken once, here.
    explicit ArchiveBytes(int fd);
    // The memory must outlive this object and every archive made from it.
    explicit ArchiveBytes(std::span<const std::uint8_t> memory);
    ~ArchiveBytes();
    ArchiveBytes(const ArchiveBytes&) = delete;
    ArchiveBytes& operator=(const ArchiveBytes&) = delete;

    std::uint64_t size() const { return size_; }
    // False when [offset, offset + length) is not wholly inside the archive
    // or cannot be read.
    bool read(std::uint64_t offset, void* destination, std::size_t length);
    // A libzip source over the same bytes, for zip_open_from_source.
    zip_source_t* newZipSource() const;

private:
    int fd_ = -1;
    std::span<const std::uint8_t> memory_;
    std::uint64_t size_ = 0;
    std::vector<std::uint8_t> window_;
    std::uint64_t windowStart_ = 0;
};

} // namespace unzip32
