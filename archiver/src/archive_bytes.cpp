#include "archive_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace unzip32 {
namespace {

constexpr std::size_t kWindow = 64 * 1024;

} // namespace

ArchiveBytes::ArchiveBytes(int fd) : fd_(fd) {
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && st.st_size > 0)
        size_ = static_cast<std::uint64_t>(st.st_size);
}

ArchiveBytes::ArchiveBytes(std::span<const std::uint8_t> memory) : memory_(memory), size_(memory.size()) {}

ArchiveBytes::~ArchiveBytes() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool ArchiveBytes::read(std::uint64_t offset, void* destination, std::size_t length) {
    if (offset > size_ || length > size_ - offset)
        return false;
    if (length == 0)
        return true;
    auto* out = static_cast<std::uint8_t*>(destination);
    if (fd_ < 0) {
        std::memcpy(out, memory_.data() + offset, length);
        return true;
    }
    if (length > kWindow / 2) {
        // Large reads bypass the window.
        while (length > 0) {
            const ssize_t got = ::pread(fd_, out, length, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            out += got;
            offset += static_cast<std::uint64_t>(got);
            length -= static_cast<std::size_t>(got);
        }
        return true;
    }
    if (offset < windowStart_ || offset + length > windowStart_ + window_.size()) {
        window_.resize(kWindow);
        ssize_t got;
        do
            got = ::pread(fd_, window_.data(), window_.size(), static_cast<off_t>(offset));
        while (got < 0 && errno == EINTR);
        window_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        windowStart_ = offset;
        if (window_.size() < length)
            return false;
    }
    std::memcpy(out, window_.data() + (offset - windowStart_), length);
    return true;
}

zip_source_t* ArchiveBytes::newZipSource() const {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = nullptr;
    if (fd_ < 0) {
        source = zip_source_buffer_create(memory_.data(), memory_.size(), 0, &error);
    } else {
        // libzip reads through its own stream on a descriptor of its own,
        // fixed to the size seen here.
        const int copy = ::dup(fd_);
        FILE* stream = copy >= 0 ? ::fdopen(copy, "rb") : nullptr;
        if (!stream && copy >= 0)
            ::close(copy);
        if (stream) {
            source = zip_source_filep_create(stream, 0, static_cast<zip_int64_t>(size_), &error);
            if (!source)
                std::fclose(stream);
        }
    }
    zip_error_fini(&error);
    return source;
}

} // namespace unzip32
