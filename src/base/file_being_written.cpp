// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/file_being_written.h"

#include <cerrno>
#include <fcntl.h>

namespace ostrilo {
namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

OpenForWriting openForWriting(int fd) {
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        return OpenForWriting::No;
    }
    // EAGAIN means a conflicting open exists; other errors, such as EACCES on another owner's
    // file, say nothing about writers.
    return errno == EAGAIN ? OpenForWriting::Yes : OpenForWriting::Unknown;
}

bool stillBeingWritten(int fd, const struct stat& before) {
    // A definite answer ignores `before`: a file that grew but has no writer left counts as
    // finished.
    if (const OpenForWriting writing = openForWriting(fd); writing != OpenForWriting::Unknown)
        return writing == OpenForWriting::Yes;
    struct stat now {};
    // A failed fstat also yields false, the same answer as an unchanged file.
    return ::fstat(fd, &now) == 0 &&
           (now.st_size != before.st_size || !sameTime(now.st_mtim, before.st_mtim));
}

} // namespace ostrilo
