// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "kept_archive.h"

#include <fcntl.h>
#include <unistd.h>

namespace unzip32 {
namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The change time is compared too: a file rewritten in place can have its
// modification time put back, never its change time.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           sameTime(a.st_mtim, b.st_mtim) && sameTime(a.st_ctim, b.st_ctim);
}

// The file at `path` for reading, or -1 when it is not a regular file. It is
// opened without blocking, so that a FIFO (or a device) standing there cannot
// hold the call, and only a regular file is read.
int openRegularFile(const std::string& path, struct stat& file) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

OpenArchive* KeptArchive::get(const std::string& path) {
    // The kept archive is read through its own descriptor: when the path
    // still names that very file, unchanged, nothing needs opening. The
    // preview asks this once for each of thousands of entries.
    struct stat file {};
    if (archive_ && path_ == path && ::stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode) &&
        sameFile(file_, file))
        return archive_.get();
    // Otherwise the file is identified by the descriptor it is read through,
    // so a file replaced between the look and the read cannot pass for the
    // old.
    const int fd = openRegularFile(path, file);
    if (fd < 0)
        return nullptr;
    if (archive_ && path_ == path && sameFile(file_, file)) {
        ::close(fd);
        return archive_.get();
    }
    archive_.reset();
    archive_ = OpenArchive::open(std::make_unique<ArchiveBytes>(fd));
    path_ = path;
    file_ = file;
    return archive_.get();
}

std::string unquoted(const char* path) {
    std::string_view text(path ? path : "");
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

} // namespace unzip32
