// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/kept_files.h"

#include "base/file_descriptor.h"
#include "base/file_placement.h"
#include "history/file_state.h"
#include "history/journal_locks.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo {
namespace {

const QByteArray kPartialPrefix = ".partial-";

// A partial file of its own: a name another process (or a copy of this one
// made by fork, with the same random state) happens to use is passed over.
int createPartial(const QByteArray& folder, QByteArray& path) {
    for (int attempt = 0;; ++attempt) {
        path = folder + '/' + kPartialPrefix + QByteArray::number(qint64(::getpid())) + '-' +
               QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST || attempt == 16)
            return fd;
    }
}

// Copies the rest of `from` into `to`, hashing what it copies.
int copyHashing(int from, int to, QCryptographicHash& hash) {
    off_t offset = 0;
    int error = 0;
    const bool read = readInPieces(from, [&](QByteArrayView piece) {
        hash.addData(piece);
        if (!writeWholeAt(to, piece, offset)) {
            error = errno ? errno : EIO;
            return false;
        }
        offset += piece.size();
        return true;
    });
    if (error)
        return error;
    return read ? 0 : (errno ? errno : EIO);
}

int lastError() {
    return errno ? errno : EIO;
}

} // namespace

QByteArray KeptFiles::pathOf(const QString& digest) const {
    return folder_ + '/' + digest.toLatin1();
}

namespace {

// A clone shares the source's blocks until either is written; where the file
// system cannot clone, the bytes are copied. Either way the digest is of the
// bytes that are now in `to`.
int cloneOrCopy(int from, int to, QString& digest) {
    if (::ioctl(to, FICLONE, from) == 0) {
        const std::optional<QString> cloned = digestOfDescriptor(to);
        if (!cloned)
            return lastError();
        digest = *cloned;
        return 0;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (const int error = copyHashing(from, to, hash))
        return error;
    digest = QString::fromLatin1(hash.result().toHex());
    return 0;
}

bool holdsDigest(const QByteArray& path, const QString& digest) {
    const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return digestOfDescriptor(fd.get()) == digest;
}

} // namespace

int KeptFiles::keep(const QByteArray& path, KeptFile& kept, const JournalLocks& locks,
                    std::unique_ptr<LockHold>& hold) const {
    const FileDescriptor source(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (source.get() < 0 || ::fstat(source.get(), &st) != 0)
        return lastError();
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    const std::optional<QString> digest = digestOfDescriptor(source.get());
    if (!digest)
        return lastError();
    kept.digest = *digest;
    kept.mode = st.st_mode & 07777;
    kept.owner = st.st_uid;
    kept.group = st.st_gid;
    hold = std::make_unique<LockHold>(locks, keptKey(kept.digest));
    if (!hold->held())
        return lastError();
    const QByteArray target = pathOf(kept.digest);
    // The same bytes kept before serve again, with nothing written, only if
    // they still are those bytes: a damaged copy never wins over a good one.
    if (holdsDigest(target, kept.digest))
        return 0;
    QByteArray partialPath;
    FileDescriptor copy(createPartial(folder_, partialPath));
    if (copy.get() < 0 || ::lseek(source.get(), 0, SEEK_SET) != 0)
        return lastError();
    PartialFile partial(partialPath);
    QString copied;
    if (const int error = cloneOrCopy(source.get(), copy.get(), copied))
        return error;
    // Changed while it was read: what to keep is no longer known.
    if (copied != kept.digest)
        return EBUSY;
    if (::fsync(copy.get()) != 0 || !copy.close())
        return lastError();
    if (!partial.placeAt(target))
        return lastError();
    return syncFolder(folder_);
}

int KeptFiles::restore(const KeptFile& kept, const QByteArray& destination,
                       const QByteArray& partialName) const {
    const FileDescriptor source(
        ::open(pathOf(kept.digest).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (source.get() < 0 || ::fstat(source.get(), &st) != 0)
        return lastError();
    if (!S_ISREG(st.st_mode))
        return EBADMSG;
    const QByteArray folder = folderOfPath(destination);
    const QByteArray partialPath = folder + '/' + partialName;
    FileDescriptor copy(
        ::open(partialPath.constData(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (copy.get() < 0)
        return lastError();
    PartialFile partial(partialPath);
    // Whoever finds this file left behind can tell from the lock that its
    // maker is gone.
    ::flock(copy.get(), LOCK_EX | LOCK_NB);
    QString digest;
    if (const int error = cloneOrCopy(source.get(), copy.get(), digest))
        return error;
    // Kept bytes that no longer match their name are not put back.
    if (digest != kept.digest)
        return EBADMSG;
    // Not allowed to give the file away, the user gets it as their own; the
    // mode follows the owner, since a change of owner clears set-id bits.
    if (::fchown(copy.get(), kept.owner, kept.group) != 0)
        ::fchown(copy.get(), uid_t(-1), kept.group);
    ::fchmod(copy.get(), kept.mode & 07777);
    if (::fsync(copy.get()) != 0 || !copy.close())
        return lastError();
    if (!partial.placeAt(destination))
        return lastError();
    return syncFolder(folder);
}

int KeptFiles::makeOwn(const QString& digest) const {
    const QByteArray target = pathOf(digest);
    const FileDescriptor source(::open(target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (source.get() < 0 || ::fstat(source.get(), &st) != 0)
        return lastError();
    if (!S_ISREG(st.st_mode) || st.st_nlink <= 1)
        return 0;
    QByteArray partialPath;
    FileDescriptor copy(createPartial(folder_, partialPath));
    if (copy.get() < 0)
        return lastError();
    PartialFile partial(partialPath);
    QString copied;
    if (const int error = cloneOrCopy(source.get(), copy.get(), copied))
        return error;
    if (copied != digest)
        return EBADMSG;
    if (::fsync(copy.get()) != 0 || !copy.close())
        return lastError();
    if (!partial.placeAt(target))
        return lastError();
    return syncFolder(folder_);
}

void KeptFiles::remove(const QString& digest) const {
    if (::unlink(pathOf(digest).constData()) == 0)
        syncFolder(folder_);
}

QStringList KeptFiles::digests(bool removePartials) const {
    QStringList result;
    DIR* dir = ::opendir(folder_.constData());
    if (!dir)
        return result;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith(kPartialPrefix) && removePartials)
            ::unlink((folder_ + '/' + name).constData());
        else if (name.size() == 64)
            result.append(QString::fromLatin1(name));
    }
    ::closedir(dir);
    return result;
}

qint64 KeptFiles::bytesOnDisk() const {
    qint64 total = 0;
    for (const QString& digest : digests(false)) {
        struct stat st {};
        if (::stat(pathOf(digest).constData(), &st) == 0)
            total += qint64(st.st_blocks) * 512;
    }
    return total;
}

} // namespace ostrilo
