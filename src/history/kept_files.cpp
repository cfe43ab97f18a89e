// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/kept_files.h"

#include "base/file_descriptor.h"
#include "base/file_placement.h"
#include "history/file_state.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo {
namespace {

const QByteArray kPartialPrefix = ".partial-";

QByteArray partialName() {
    return kPartialPrefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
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

int KeptFiles::keep(const QByteArray& path, QString& digest) const {
    const FileDescriptor source(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (source.get() < 0 || ::fstat(source.get(), &st) != 0)
        return lastError();
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    PartialFile partial(folder_ + '/' + partialName());
    // A file with a second name elsewhere could be edited in place through
    // it, and the kept bytes with it: such a file is copied.
    bool linked = st.st_nlink == 1 && ::link(path.constData(), partial.path().constData()) == 0;
    if (linked) {
        // The name may have been replaced between the open and the link.
        struct stat kept {};
        linked = ::stat(partial.path().constData(), &kept) == 0 && kept.st_ino == st.st_ino &&
                 kept.st_dev == st.st_dev;
        if (!linked)
            ::unlink(partial.path().constData());
    }
    if (linked) {
        const std::optional<QString> hashed = digestOfDescriptor(source.get());
        if (!hashed)
            return lastError();
        digest = *hashed;
    } else {
        FileDescriptor copy(
            ::open(partial.path().constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (copy.get() < 0)
            return lastError();
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (const int error = copyHashing(source.get(), copy.get(), hash))
            return error;
        ::fchmod(copy.get(), st.st_mode & 07777);
        if (::fsync(copy.get()) != 0 || !copy.close())
            return lastError();
        digest = QString::fromLatin1(hash.result().toHex());
    }
    // The same bytes kept before stay as they are; this name goes.
    if (::link(partial.path().constData(), pathOf(digest).constData()) != 0 && errno != EEXIST)
        return lastError();
    return syncFolder(folder_);
}

int KeptFiles::restore(const QString& digest, const QByteArray& destination) const {
    const FileDescriptor kept(::open(pathOf(digest).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (kept.get() < 0 || ::fstat(kept.get(), &st) != 0)
        return lastError();
    const QByteArray folder = folderOfPath(destination);
    QByteArray partialPath = folder + "/.ostrilo-undo-XXXXXX";
    FileDescriptor copy(::mkostemp(partialPath.data(), O_CLOEXEC));
    if (copy.get() < 0)
        return lastError();
    PartialFile partial(partialPath);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (const int error = copyHashing(kept.get(), copy.get(), hash))
        return error;
    // Kept bytes that no longer match their name are not put back.
    if (QString::fromLatin1(hash.result().toHex()) != digest)
        return EBADMSG;
    ::fchmod(copy.get(), st.st_mode & 07777);
    if (::fsync(copy.get()) != 0 || !copy.close())
        return lastError();
    if (!partial.placeAt(destination))
        return lastError();
    return syncFolder(folder);
}

void KeptFiles::remove(const QString& digest) const {
    ::unlink(pathOf(digest).constData());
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
