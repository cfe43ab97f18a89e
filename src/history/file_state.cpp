// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/file_state.h"

#include "base/file_descriptor.h"

#include <QCryptographicHash>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace ostrilo {

std::optional<QString> FileState::digestOrAbsent() const {
    if (kind == Kind::File)
        return digest;
    return std::nullopt;
}

bool FileState::is(const std::optional<QString>& digestOrAbsent) const {
    if (!digestOrAbsent)
        return kind == Kind::Absent;
    return kind == Kind::File && digest == *digestOrAbsent;
}

std::optional<QString> digestOfDescriptor(int fd) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!readInPieces(fd, [&hash](QByteArrayView piece) {
            hash.addData(piece);
            return true;
        }))
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

FileState fileStateAt(const QByteArray& path) {
    FileState state;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        // A missing folder on the way holds no file either.
        if (errno == ENOENT || errno == ENOTDIR)
            return state;
        state.kind = FileState::Kind::Other;
        state.error = errno;
        return state;
    }
    state.kind = FileState::Kind::Other;
    if (!S_ISREG(st.st_mode))
        return state;
    // The name may have been swapped for a FIFO since the look: opened
    // without waiting, and looked at again.
    const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        state.error = errno;
        return state;
    }
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return state;
    const std::optional<QString> digest = digestOfDescriptor(fd.get());
    if (!digest) {
        state.error = errno;
        return state;
    }
    state.kind = FileState::Kind::File;
    state.digest = *digest;
    return state;
}

} // namespace ostrilo
