// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/journal_locks.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ostrilo {
namespace {

// The file locked is still the file at its name: a holder that released it
// removed it, or someone else did, and a lock on a file without a name
// excludes nobody.
bool stillNamed(int fd, const QByteArray& path) {
    struct stat locked {};
    struct stat named {};
    return ::fstat(fd, &locked) == 0 && ::stat(path.constData(), &named) == 0 &&
           locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}

int flockRetrying(int fd, int operation) {
    for (;;) {
        if (::flock(fd, operation) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

} // namespace

QByteArray destinationKey(const QByteArray& destination) {
    return "file:" + destination;
}

QByteArray keptKey(const QString& digest) {
    return "kept:" + digest.toLatin1();
}

JournalLocks::~JournalLocks() {
    for (const auto& [key, hold] : held_)
        ::close(hold.fd);
}

QByteArray JournalLocks::pathOf(const QByteArray& key) const {
    return folder_ + '/' + QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
}

bool JournalLocks::take(const QByteArray& key, bool wait) const {
    // Taken again by its holder, as a write's destination by its own undo.
    if (const auto found = held_.find(key); found != held_.end()) {
        ++found->second.depth;
        return true;
    }
    const QByteArray path = pathOf(key);
    const auto started = std::chrono::steady_clock::now();
    auto deadline = started + wait_.limit;
    if (wait_.until != std::chrono::steady_clock::time_point{})
        deadline = std::min(deadline, wait_.until);
    bool said = false;
    std::chrono::milliseconds pause{1};
    for (;;) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == ENOENT && (::mkdir(folder_.constData(), 0700) == 0 || errno == EEXIST))
                continue;
            return false;
        }
        const int error = flockRetrying(fd, LOCK_EX | LOCK_NB);
        if (error == 0 && stillNamed(fd, path)) {
            held_[key] = {fd, 1};
            return true;
        }
        ::close(fd);
        if (error == 0)
            continue; // its holder removed it as we locked: a new one is made
        if (error != EWOULDBLOCK || !wait) {
            errno = error;
            return false;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            errno = EWOULDBLOCK;
            return false;
        }
        if (!said && now - started >= wait_.sayAfter) {
            said = true;
            if (wait_.waiting)
                wait_.waiting(key.mid(key.indexOf(':') + 1));
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

bool JournalLocks::lock(const QByteArray& key) const {
    return take(key, true);
}

bool JournalLocks::tryLock(const QByteArray& key) const {
    return take(key, false);
}

void JournalLocks::unlock(const QByteArray& key) const {
    const auto found = held_.find(key);
    if (found == held_.end() || --found->second.depth > 0)
        return;
    // Removed while still held: whoever opened it meanwhile finds it gone
    // once they hold it, and makes a new one. A file someone else made in
    // its place after removing ours is theirs.
    const QByteArray path = pathOf(key);
    if (stillNamed(found->second.fd, path))
        ::unlink(path.constData());
    ::close(found->second.fd);
    held_.erase(found);
}

LockHold::LockHold(const JournalLocks& locks, QByteArray key)
    : locks_(locks), key_(std::move(key)), held_(locks_.lock(key_)) {
    busy_ = !held_ && errno == EWOULDBLOCK;
}

LockHold::~LockHold() {
    if (held_)
        locks_.unlock(key_);
}

} // namespace ostrilo
