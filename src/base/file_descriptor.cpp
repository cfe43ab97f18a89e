// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/file_descriptor.h"

#include <cerrno>
#include <unistd.h>

namespace ostrilo {

// Closes a descriptor at most once and moves bytes in loops that carry on after an interrupted or
// partial call. readToEnd is readInPieces with a callback that appends and accepts each piece.
FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool FileDescriptor::close() {
    const int fd = fd_;
    // Forgotten before the call, whether or not that succeeds, so the destructor cannot close a
    // number that may by then belong to another file.
    fd_ = -1;
    return ::close(fd) == 0;
}

bool readInPieces(int fd, const std::function<bool(QByteArrayView)>& take) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!take(QByteArrayView(buffer, got)))
            return false;
    }
}

bool readToEnd(int fd, QByteArray& bytes) {
    return readInPieces(fd, [&bytes](QByteArrayView piece) {
        bytes.append(piece);
        return true;
    });
}

bool writeWholeAt(int fd, QByteArrayView bytes, off_t offset) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // pwrite may take less than it is given: after 4096 of 10000 bytes, the next round sends
        // 5904 at offset + 4096.
        const ssize_t put = ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), offset + done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

} // namespace ostrilo
