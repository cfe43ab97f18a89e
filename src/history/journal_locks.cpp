// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/journal_locks.h"

#include <QCryptographicHash>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace ostrilo {
namespace {

// Byte offsets past any real content of the lock file; a lock needs no byte
// to exist.
constexpr off_t kFirstByte = off_t(1) << 20;
constexpr off_t kBytes = off_t(1) << 40;

off_t byteOf(const QByteArray& key) {
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    quint64 value = 0;
    std::memcpy(&value, hash.constData(), sizeof value);
    return kFirstByte + off_t(value % quint64(kBytes));
}

bool setLock(int fd, const QByteArray& key, short type, bool wait) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byteOf(key);
    lock.l_len = 1;
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

} // namespace

QByteArray destinationKey(const QByteArray& destination) {
    return "file:" + destination;
}

QByteArray keptKey(const QString& digest) {
    return "kept:" + digest.toLatin1();
}

bool JournalLocks::lock(const QByteArray& key) const {
    return setLock(fd_, key, F_WRLCK, true);
}

bool JournalLocks::tryLock(const QByteArray& key) const {
    return setLock(fd_, key, F_WRLCK, false);
}

void JournalLocks::unlock(const QByteArray& key) const {
    setLock(fd_, key, F_UNLCK, false);
}

LockHold::LockHold(const JournalLocks& locks, QByteArray key)
    : locks_(locks), key_(std::move(key)), held_(locks_.lock(key_)) {}

LockHold::~LockHold() {
    if (held_)
        locks_.unlock(key_);
}

} // namespace ostrilo
