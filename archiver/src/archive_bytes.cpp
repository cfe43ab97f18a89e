// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archive_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace unzip32 {
namespace {

// Reads of more than half of this bypass the buffer, so a buffered read always fits in it.
constexpr std::size_t kWindow = 64 * 1024;
constexpr std::size_t kFirstAhead = 4 * 1024;

} // namespace

// If fstat fails the size stays 0, and every read of one byte or more is then refused.
ArchiveBytes::ArchiveBytes(int fd) : fd_(fd) {
    zip_error_init(&error_);
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && st.st_size > 0)
        size_ = static_cast<std::uint64_t>(st.st_size);
}

// The descriptor stays -1, which is what makes read() copy from memory.
ArchiveBytes::ArchiveBytes(std::span<const std::uint8_t> memory) : memory_(memory), size_(memory.size()) {
    zip_error_init(&error_);
}

ArchiveBytes::~ArchiveBytes() {
    zip_error_fini(&error_);
    if (fd_ >= 0)
        ::close(fd_);
}

bool ArchiveBytes::read(std::uint64_t offset, void* destination, std::size_t length) {
    return read(offset, destination, length, window_);
}

bool ArchiveBytes::read(std::uint64_t offset, void* destination, std::size_t length, Window& window) {
    // Written as a subtraction so that a huge length cannot wrap round: with size 100 and offset
    // 90, a length of 20 is compared with the 10 bytes left and refused.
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
            // Zero means that the file now ends before the size taken at construction. The
            // destination may already be partly filled.
            if (got <= 0)
                return false;
            out += got;
            offset += static_cast<std::uint64_t>(got);
            length -= static_cast<std::size_t>(got);
        }
        return true;
    }
    if (offset < window.start || offset + length > window.start + window.size) {
        // Read ahead only for a reader walking forward: a read far from the
        // window (an end record's candidates, say) costs its own bytes.
        const bool forward = offset >= window.start && offset - window.start < 2 * kWindow;
        // Successive forward misses read ahead 4, 8, 16, 32 and then 64 KiB. A miss behind the
        // window or at least 128 KiB past its start sets this back to 0, and the growth begins
        // again.
        window.ahead = forward ? std::min(std::max(window.ahead * 2, kFirstAhead), kWindow) : 0;
        // The buffer starts uninitialised, so only its first window.size bytes may be copied out.
        if (!window.buffer)
            window.buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kWindow);
        ssize_t got;
        do
            got =
                ::pread(fd_, window.buffer.get(), std::max(window.ahead, length), static_cast<off_t>(offset));
        while (got < 0 && errno == EINTR);
        // Reading ahead near the end of the file comes back short; that is a failure only when the
        // caller's own bytes are missing.
        window.size = got > 0 ? static_cast<std::size_t>(got) : 0;
        window.start = offset;
        if (window.size < length)
            return false;
    }
    std::memcpy(out, window.buffer.get() + (offset - window.start), length);
    return true;
}

void ArchiveBytes::forgetWindows() {
    for (Window* window : {&window_, &libzipWindow_}) {
        // Size 0 alone makes the next buffered read miss; resetting the other two also restarts
        // the read-ahead from its smallest step.
        window->size = 0;
        window->start = 0;
        window->ahead = 0;
    }
}

zip_source_t* ArchiveBytes::newZipSource(std::uint64_t shownUpTo, std::vector<std::uint8_t> shownTail) {
    shownUpTo_ = std::min(shownUpTo, size_);
    shownTail_ = std::move(shownTail);
    // Kept apart from the vector so that the size libzip is told stays the same after
    // dropShownTail().
    shownTailSize_ = shownTail_.size();
    position_ = 0;
    return zip_source_function_create(&ArchiveBytes::serve, this, nullptr);
}

// Splits a read at the seam between file and tail. With shownUpTo_ 1000, a read of 30 bytes at 990
// takes 10 from the file and 20 from the start of the tail.
bool ArchiveBytes::readShown(std::uint64_t offset, std::uint8_t* destination, std::size_t length) {
    if (offset < shownUpTo_) {
        const auto real = static_cast<std::size_t>(std::min<std::uint64_t>(length, shownUpTo_ - offset));
        if (!read(offset, destination, real, libzipWindow_))
            return false;
        offset += real;
        destination += real;
        length -= real;
    }
    if (length == 0)
        return true;
    if (offset - shownUpTo_ > shownTail_.size() || length > shownTail_.size() - (offset - shownUpTo_))
        return false;
    std::memcpy(destination, shownTail_.data() + (offset - shownUpTo_), length);
    return true;
}

// Answers libzip's source commands from the reading position kept in this object. Failures are
// stored in error_, which libzip then fetches with ZIP_SOURCE_ERROR.
zip_int64_t ArchiveBytes::serve(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* self = static_cast<ArchiveBytes*>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        self->position_ = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // The inner min keeps the subtraction from wrapping; a position at or past the end reads 0
        // bytes, which means end of data.
        const std::uint64_t left = self->shownSize() - std::min(self->position_, self->shownSize());
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length, left));
        if (self->watching_) {
            self->watched_ = self->position_;
            self->watching_ = false;
        }
        const auto [from, to] = self->rangeWatched_;
        // Both ranges are half-open: with [100, 200) watched, 10 bytes read at 90 do not touch it,
        // but 11 do. This is noted before the read, so a failed read counts too.
        if (wanted > 0 && self->position_ < to && self->position_ + wanted > from)
            self->rangeRead_ = true;
        if (!self->readShown(self->position_, static_cast<std::uint8_t*>(data), wanted)) {
            zip_error_set(&self->error_, ZIP_ER_READ, EIO);
            return -1;
        }
        self->position_ += wanted;
        return static_cast<zip_int64_t>(wanted);
    }
    // The descriptor belongs to this object, not to the source, so it stays open for the library's
    // own reads and for the next source.
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &self->error_);
        if (!st)
            return -1;
        zip_stat_init(st);
        st->size = self->shownSize();
        st->valid |= ZIP_STAT_SIZE;
        return sizeof *st;
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&self->error_, data, length);
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t to =
            zip_source_seek_compute_offset(self->position_, self->shownSize(), data, length, &self->error_);
        if (to < 0)
            return -1;
        self->position_ = static_cast<std::uint64_t>(to);
        // Only the first move after watchLibzip() is recorded; clearing the flag keeps later seeks
        // and reads from overwriting it.
        if (self->watching_) {
            self->watched_ = self->position_;
            self->watching_ = false;
        }
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(self->position_);
    case ZIP_SOURCE_SUPPORTS:
        // No write commands are offered, so the source is read-only; -1 ends the list.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&self->error_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace unzip32
