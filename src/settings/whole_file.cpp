// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/whole_file.h"

#include "base/file_descriptor.h"
#include "base/file_placement.h"
#include "base/name_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo {
namespace {

constexpr char kSideLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kSideLetterCount = 8;
// A side file as young as this may belong to a write under way in another
// copy of the program.
constexpr time_t kStaleAfterSeconds = 60;

void (*stepWatcher)(InPlaceStep) = nullptr;

void announce(InPlaceStep step) {
    if (stepWatcher)
        stepWatcher(step);
}

// The file a link names, so that replacing it keeps the link.
QByteArray resolvedTarget(const QByteArray& path) {
    struct stat info;
    if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : path;
}

QByteArray besideName(const QByteArray& target) {
    QByteArray name = target + ".new-";
    for (int i = 0; i < kSideLetterCount; ++i)
        name += kSideLetters[QRandomGenerator::global()->bounded(int(sizeof kSideLetters) - 1)];
    return name;
}

bool isSideFileOf(QByteArrayView entry, const QByteArray& targetName) {
    const QByteArray prefix = targetName + ".new-";
    if (entry.size() != prefix.size() + kSideLetterCount || !entry.startsWith(prefix))
        return false;
    for (const char c : entry.sliced(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Side files of our naming that a write cut short left behind; never another
// file, and never one young enough to be another copy's write under way.
void removeStaleSideFiles(const QByteArray& target) {
    const QByteArray folder = folderOfPath(target);
    const QByteArray name = target.sliced(target.lastIndexOf('/') + 1);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info;
        if (isSideFileOf(entry->d_name, name) &&
            ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_mtime + kStaleAfterSeconds < now)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Writes the bytes beside the target and renames them over it, with the
// given mode or, without one, as any new file. Nothing when the folder takes
// no new file.
std::optional<FileReplaceResult> replaceByRename(const QByteArray& target, QByteArrayView bytes,
                                                 std::optional<mode_t> mode) {
    QByteArray beside;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        beside = besideName(target);
        fd = ::open(beside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return std::nullopt;
    FileDescriptor file(fd);
    const bool written = (!mode || ::fchmod(file.get(), *mode) == 0) && writeWholeAt(file.get(), bytes, 0) &&
                         ::fdatasync(file.get()) == 0 && file.close() &&
                         ::rename(beside.constData(), target.constData()) == 0;
    if (!written) {
        ::unlink(beside.constData());
        return FileReplaceResult::WriteFailed;
    }
    syncFolder(folderOfPath(target));
    return FileReplaceResult::Replaced;
}

// Where a write in place keeps the old text meanwhile: the user's cache
// folder, under a name drawn from the file's path.
QByteArray keptCopyPath(const QByteArray& target) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    return bytesFromText(cache) + "/ostrilo/kept-" +
           QCryptographicHash::hash(target, QCryptographicHash::Sha256).toHex().left(32) + ".old";
}

std::optional<QByteArray> readWhole(const QByteArray& path) {
    // Not blocking: opening a FIFO for reading would wait for a writer.
    FileDescriptor file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size));
    if (!readToEnd(file.get(), bytes))
        return std::nullopt;
    return bytes;
}

bool writeWholeFile(int fd, QByteArrayView bytes) {
    return writeWholeAt(fd, bytes, 0) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fdatasync(fd) == 0;
}

FileReplaceResult replaceInPlace(const QByteArray& target, QByteArrayView bytes) {
    FileDescriptor file(::open(target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    QByteArray old;
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !readToEnd(file.get(), old))
        return FileReplaceResult::CannotCreate;

    // Until the new text is on disk, the old one waits in the cache folder:
    // a write cut short anywhere is undone by the next read.
    const QByteArray copy = keptCopyPath(target);
    announce(InPlaceStep::KeepCopy);
    if (copy.isEmpty() || !QDir().mkpath(textFromBytes(folderOfPath(copy))) ||
        replaceByRename(copy, old, 0600) != FileReplaceResult::Replaced)
        return FileReplaceResult::WriteFailed;
    const auto fail = [&] {
        if (writeWholeFile(file.get(), old))
            ::unlink(copy.constData());
        return FileReplaceResult::WriteFailed;
    };
    // The room first, the file's size kept, so that a full disk fails
    // before anything is overwritten.
    announce(InPlaceStep::Reserve);
    if (bytes.size() > old.size() &&
        ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        ::unlink(copy.constData());
        return FileReplaceResult::WriteFailed;
    }
    announce(InPlaceStep::Write);
    if (!writeWholeAt(file.get(), bytes, 0))
        return fail();
    announce(InPlaceStep::Truncate);
    if (::ftruncate(file.get(), off_t(bytes.size())) != 0)
        return fail();
    announce(InPlaceStep::Sync);
    if (::fdatasync(file.get()) != 0)
        return fail();
    announce(InPlaceStep::DropCopy);
    if (::unlink(copy.constData()) != 0 && errno != ENOENT)
        return fail();
    announce(InPlaceStep::Done);
    return file.close() ? FileReplaceResult::Replaced : FileReplaceResult::WriteFailed;
}

// The old text of a write in place that was cut short, put back.
std::optional<QByteArray> undoInterruptedWrite(const QByteArray& target) {
    const QByteArray copy = keptCopyPath(target);
    std::optional<QByteArray> old = copy.isEmpty() ? std::nullopt : readWhole(copy);
    if (!old)
        return std::nullopt;
    FileDescriptor file(::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() >= 0 && writeWholeFile(file.get(), *old))
        ::unlink(copy.constData());
    return old;
}

} // namespace

std::optional<QByteArray> readRegularFile(QByteArrayView path) {
    const QByteArray name = path.toByteArray();
    std::optional<QByteArray> bytes = readWhole(name);
    if (!bytes)
        return std::nullopt;
    if (std::optional<QByteArray> old = undoInterruptedWrite(resolvedTarget(name)))
        return old;
    return bytes;
}

FileReplaceResult replaceFileContents(QByteArrayView path, QByteArrayView bytes) {
    if (path.isEmpty())
        return FileReplaceResult::CannotCreate;
    const QByteArray target = resolvedTarget(path.toByteArray());
    struct stat old;
    const bool exists = ::stat(target.constData(), &old) == 0;
    // A file the user made read-only stays as it is, as it would for QSettings.
    if (exists && (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0))
        return FileReplaceResult::CannotCreate;
    const std::optional<FileReplaceResult> renamed =
        replaceByRename(target, bytes, exists ? std::optional<mode_t>(old.st_mode & 07777) : std::nullopt);
    if (!renamed)
        return exists ? replaceInPlace(target, bytes) : FileReplaceResult::CannotCreate;
    if (*renamed == FileReplaceResult::Replaced)
        removeStaleSideFiles(target);
    return *renamed;
}

void watchInPlaceSteps(void (*watcher)(InPlaceStep)) {
    stepWatcher = watcher;
}

} // namespace ostrilo
