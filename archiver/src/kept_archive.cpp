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

} // namespace

OpenArchive* KeptArchive::get(const std::string& path) {
    // The file is identified by the descriptor it is read through, so a
    // file replaced between the look and the read cannot pass for the old.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat file {};
    if (fd < 0 || ::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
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
