// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <sys/types.h>

namespace ostrilo {

// An open file descriptor, closed on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // A close that fails can mean that written bytes never reached the disk,
    // so a writer closes through this and checks it.
    bool close();

private:
    int fd_;
};

// Reads from the descriptor to its end, handing each piece read to `take`;
// false when a read fails or `take` refuses a piece.
bool readInPieces(int fd, const std::function<bool(QByteArrayView)>& take);

// Reads from the descriptor to its end, appending to `bytes`.
bool readToEnd(int fd, QByteArray& bytes);

// Writes every byte at `offset`, or reports that it could not.
bool writeWholeAt(int fd, QByteArrayView bytes, off_t offset);

} // namespace ostrilo
