// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/held_file.h"

#include "base/file_placement.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ostrilo {
namespace {

// As the kernel gives up on a chain of links.
constexpr int kMostLinksFollowed = 40;
// A write of ours holds the lock for milliseconds; one held longer belongs to
// another program, and the window must not wait on it.
constexpr int kLockWaitMilliseconds = 40;

void (*waitWatcher)() = nullptr;

// A file system that cannot lock this file (none at all, or NFS, which locks
// only files open for writing): the file is still read and written, only not
// serialised.
bool lockFreeOrUnsupported(int fd) {
    return lockWithoutWaiting(fd) || (errno != EWOULDBLOCK && (errno == ENOLCK || errno == EOPNOTSUPP ||
                                                               errno == ENOSYS || errno == EBADF));
}

bool lockWaiting(int fd) {
    if (lockFreeOrUnsupported(fd))
        return true;
    if (errno != EWOULDBLOCK)
        return false;
    if (waitWatcher)
        waitWatcher();
    for (int waited = 0; waited < kLockWaitMilliseconds; waited += 2) {
        const timespec pause{0, 2'000'000};
        ::nanosleep(&pause, nullptr);
        if (lockWithoutWaiting(fd))
            return true;
    }
    return false;
}

} // namespace

QByteArray pathLinksLeadTo(const QByteArray& path) {
    QByteArray current = path;
    for (int hops = 0; hops < kMostLinksFollowed; ++hops) {
        char link[PATH_MAX];
        const ssize_t size = ::readlink(current.constData(), link, sizeof link);
        if (size < 0 || size == ssize_t(sizeof link))
            return current;
        const QByteArray named(link, qsizetype(size));
        current = named.startsWith('/') ? named : folderOfPath(current) + '/' + named;
    }
    return path;
}

HeldFile::HeldFile(QByteArray target, Use use) : target_(std::move(target)) {
    const bool create = use == Use::Write;
    // The lock is on a file, and a rename may put another file at the path
    // while we wait: the hold counts once the path still names the locked
    // file. A copy that replaced it held its own lock until it had.
    for (int attempt = 0; attempt < 100; ++attempt) {
        created_ = false;
        locked_ = false;
        int fd = -1;
        if (create) {
            fd = ::open(target_.constData(), O_RDONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
            created_ = fd >= 0;
            if (fd < 0 && errno != EEXIST) {
                state_ = State::CannotOpen;
                return;
            }
        }
        if (fd < 0)
            fd = ::open(target_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // Removed since the attempt to make it: made at the next.
            if (errno == ENOENT && create)
                continue;
            state_ = errno == ENOENT ? State::Missing : State::CannotOpen;
            return;
        }
        fd_ = std::make_unique<FileDescriptor>(fd);
        struct stat held;
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            fd_.reset();
            state_ = State::NotRegular;
            return;
        }
        locked_ = use == Use::Write ? lockWaiting(fd) : lockFreeOrUnsupported(fd);
        if (!locked_ && use == Use::Write) {
            fd_.reset();
            state_ = State::Busy;
            return;
        }
        struct stat named;
        if (!locked_ || (::stat(target_.constData(), &named) == 0 && isSameFile(named, held))) {
            state_ = State::Open;
            return;
        }
        fd_.reset();
    }
    state_ = State::Busy;
}

void HeldFile::holdInstead(std::unique_ptr<FileDescriptor> fd) {
    fd_ = std::move(fd);
    created_ = false;
}

void HeldFile::removeCreated() {
    struct stat held, named;
    if (created_ && ::fstat(fd(), &held) == 0 && ::stat(target_.constData(), &named) == 0 &&
        isSameFile(held, named) && held.st_size == 0)
        ::unlink(target_.constData());
    created_ = false;
}

bool lockWithoutWaiting(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

bool isSameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void watchLockWaits(void (*watcher)()) {
    waitWatcher = watcher;
}

} // namespace ostrilo
