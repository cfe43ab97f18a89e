// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>
#include <zip.h>

namespace unzip32 {

// The bytes of one archive, from an open file or from memory, read at given
// offsets. Reads of a file go through a small window so that walking the
// local headers of many small entries costs few system calls. libzip reads
// the same bytes through this object too, so that the library can see where
// libzip reads.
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
    // Forgets what the windows hold, so that the next reads see the file as
    // it is now.
    void forgetWindows();
    // A libzip source for zip_open_from_source showing the archive's first
    // `shownUpTo` bytes followed by `shownTail` in place of the rest; it must
    // not outlive this object, and only the latest one may be read.
    zip_source_t* newZipSource(std::uint64_t shownUpTo, std::vector<std::uint8_t> shownTail);
    // Frees the shown tail once libzip has read its directory from it: it
    // reads nothing there again. Reads of it then fail.
    void dropShownTail() { shownTail_ = {}; }
    // Whether libzip has read any of [from, to) of what it is shown since
    // watchLibzipReadsIn(from, to).
    void watchLibzipReadsIn(std::uint64_t from, std::uint64_t to) {
        rangeWatched_ = {from, to};
        rangeRead_ = false;
    }
    bool libzipReadInWatchedRange() const { return rangeRead_; }

    // Where libzip next moves its reading position to, or reads from when
    // it reads without moving: the way to learn where libzip looks for an
    // entry's local header.
    void watchLibzip() {
        watched_.reset();
        watching_ = true;
    }
    std::optional<std::uint64_t> takeWatched() {
        watching_ = false;
        return watched_;
    }

private:
    static zip_int64_t serve(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
    std::uint64_t shownSize() const { return shownUpTo_ + shownTailSize_; }
    bool readShown(std::uint64_t offset, std::uint8_t* destination, std::size_t length);

    int fd_ = -1;
    std::span<const std::uint8_t> memory_;
    std::uint64_t size_ = 0;
    // Its buffer is made once and kept when the window is forgotten: each
    // extraction forgets the windows, and a fresh zeroed buffer per call
    // cost more in page faults than the reads themselves.
    struct Window {
        std::unique_ptr<std::uint8_t[]> buffer;
        std::size_t size = 0;
        std::uint64_t start = 0;
        // How far a forward miss reads ahead: doubled at each one, so that a
        // walk over many local headers soon reads the whole window while one
        // entry's extraction reads little more than its records.
        std::size_t ahead = 0;
    };
    bool read(std::uint64_t offset, void* destination, std::size_t length, Window& window);

    // The library's checks and libzip read different parts of the archive
    // in turn (a central record, then its local header): each has a window.
    Window window_;
    Window libzipWindow_;
    // What libzip is shown, its reading position in that and its error.
    std::uint64_t shownUpTo_ = 0;
    std::vector<std::uint8_t> shownTail_;
    std::uint64_t shownTailSize_ = 0; // kept when the tail is dropped
    std::uint64_t position_ = 0;
    std::pair<std::uint64_t, std::uint64_t> rangeWatched_;
    bool rangeRead_ = false;
    zip_error_t error_{};
    bool watching_ = false;
    std::optional<std::uint64_t> watched_;
};

} // namespace unzip32
