// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/file_state.h"

#include "base/file_descriptor.h"

#include <QCryptographicHash>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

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

namespace {

// The sums asked for, over everything the descriptor reads from its current
// position; false when a read fails.
bool sumDescriptor(int fd, QCryptographicHash* sha256, std::optional<quint32>* crc) {
    uLong crcSoFar = crc32_z(0, nullptr, 0);
    if (!readInPieces(fd, [&](QByteArrayView piece) {
            if (sha256)
                sha256->addData(piece);
            if (crc)
                crcSoFar = crc32_z(crcSoFar, reinterpret_cast<const Bytef*>(piece.data()),
                                   std::size_t(piece.size()));
            return true;
        }))
        return false;
    if (crc)
        *crc = quint32(crcSoFar);
    return true;
}

} // namespace

std::optional<QString> digestOfDescriptor(int fd) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!sumDescriptor(fd, &hash, nullptr))
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

FileState fileStateAt(const QByteArray& path, const FileReading& reading) {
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
    if (!reading.digest && st.st_size != reading.compareSize) {
        state.kind = FileState::Kind::File;
        state.size = st.st_size;
        return state;
    }
    // The name may have been swapped for a FIFO since the look: opened
    // without waiting, and looked at again.
    const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        state.error = errno;
        return state;
    }
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return state;
    QCryptographicHash sha256(QCryptographicHash::Sha256);
    std::optional<quint32> crc;
    if (!sumDescriptor(fd.get(), &sha256, st.st_size == reading.compareSize ? &crc : nullptr)) {
        state.error = errno;
        return state;
    }
    state.kind = FileState::Kind::File;
    state.size = st.st_size;
    state.digest = QString::fromLatin1(sha256.result().toHex());
    state.crc32 = crc;
    return state;
}

} // namespace ostrilo
