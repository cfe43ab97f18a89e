// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/checked_archive.h"

#include "base/file_being_written.h"
#include "base/name_text.h"

#include <cerrno>
#include <fcntl.h>

namespace ostrilo {
namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A write moves the modification time, and putting it back moves the change
// time. Another file renamed over this one (or this one removed or linked
// elsewhere) moves the change time too, but only with the link count, and
// never the bytes: the held file is still the one checked.
bool sameBytes(const struct stat& now, const struct stat& then) {
    return sameFile(now, then) && now.st_size == then.st_size && sameTime(now.st_mtim, then.st_mtim) &&
           (sameTime(now.st_ctim, then.st_ctim) || now.st_nlink != then.st_nlink);
}

} // namespace

CheckedArchive::CheckedArchive(const QString& path) : path_(path) {
    if (path.isEmpty())
        return;
    // Without blocking: a FIFO standing at the path must not hold the run.
    const int fd = ::open(bytesFromText(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        opening_ = errno == EACCES || errno == EPERM ? Opening::Unreadable : Opening::NoFile;
        return;
    }
    fd_.emplace(fd);
    if (::fstat(fd, &opened_) != 0 || !S_ISREG(opened_.st_mode)) {
        fd_.reset();
        return;
    }
    opening_ = Opening::Opened;
    const QString own = QStringLiteral("/proc/self/fd/%1").arg(fd);
    struct stat named {};
    libraryPath_ =
        ::stat(bytesFromText(own).constData(), &named) == 0 && sameFile(named, opened_) ? own : path;
}

bool CheckedArchive::unchanged() const {
    if (!fd_)
        return false;
    struct stat now {};
    if (::fstat(fd_->get(), &now) != 0 || !sameBytes(now, opened_))
        return false;
    if (libraryPath_ == path_ &&
        (::stat(bytesFromText(path_).constData(), &now) != 0 || !sameBytes(now, opened_)))
        return false;
    return true;
}

bool CheckedArchive::stillBeingWritten() const {
    return fd_ && ostrilo::stillBeingWritten(fd_->get(), opened_);
}

} // namespace ostrilo
