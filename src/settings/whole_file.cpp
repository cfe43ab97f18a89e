// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/whole_file.h"

#include "base/file_descriptor.h"
#include "base/file_placement.h"
#include "base/name_text.h"
#include "settings/last_release_copy.h"
#include "settings/side_file.h"
#include "settings/torn_write_mark.h"

#include <QCoreApplication>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo {
namespace {

// A read without the lock may meet a write of ours under way: it counts only
// when nothing about the file changed while it was read, and is tried again
// a millisecond later otherwise.
constexpr int kReadAttempts = 20;

bool sameState(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

bool writeWholeFile(int fd, QByteArrayView bytes) {
    return writeWholeAt(fd, bytes, 0) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fdatasync(fd) == 0;
}

// The held file opened for writing, when the path still names it.
std::unique_ptr<FileDescriptor> openForWriting(const HeldFile& held) {
    auto file =
        std::make_unique<FileDescriptor>(::open(held.target().constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    struct stat opened, heldInfo;
    if (file->get() < 0 || ::fstat(file->get(), &opened) != 0 || ::fstat(held.fd(), &heldInfo) != 0 ||
        !isSameFile(opened, heldInfo))
        return nullptr;
    return file;
}

} // namespace

WholeFile::WholeFile(QByteArrayView path, Use use) : held_(pathLinksLeadTo(path.toByteArray()), use) {}

std::optional<QByteArray> WholeFile::read() {
    if (held_.state() != HeldFile::State::Open)
        return std::nullopt;
    const int fd = held_.fd();
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        struct stat before, after;
        QByteArray text;
        if (::fstat(fd, &before) != 0)
            return std::nullopt;
        const std::optional<QByteArray> mark = readTornWriteMark(fd);
        if (::lseek(fd, 0, SEEK_SET) != 0 || !readToEnd(fd, text) || ::fstat(fd, &after) != 0)
            return std::nullopt;
        if (!sameState(before, after) || readTornWriteMark(fd) != mark) {
            const timespec pause{0, 1'000'000};
            ::nanosleep(&pause, nullptr);
            continue;
        }
        MarkedText settled = settleMarkedText(text, mark);
        if (!settled.torn) {
            if (std::optional<QByteArray> old = lastReleaseTornText(held_.target(), after, text))
                settled = {std::move(*old), true};
        }
        if (!held_.locked())
            return settled.text;
        // Ours to mend: the old text back where a write was cut short, then
        // the mark gone, which speaks of texts no longer there either way.
        if (settled.torn) {
            announceWriteStep(WriteStep::Mend);
            const std::unique_ptr<FileDescriptor> file = openForWriting(held_);
            if (!file || !writeWholeFile(file->get(), settled.text))
                return settled.text;
        }
        announceWriteStep(WriteStep::DropMendedMark);
        if (mark)
            dropTornWriteMark(fd);
        forgetLastReleaseCopy(held_.target());
        return settled.text;
    }
    return std::nullopt;
}

FileReplaceResult WholeFile::replace(QByteArrayView bytes) {
    if (held_.state() == HeldFile::State::Busy)
        return FileReplaceResult::Busy;
    struct stat old;
    // A file the user made read-only stays as it is, as it would for QSettings.
    if (held_.state() != HeldFile::State::Open || ::fstat(held_.fd(), &old) != 0 ||
        ::faccessat(AT_FDCWD, held_.target().constData(), W_OK, AT_EACCESS) != 0)
        return FileReplaceResult::CannotCreate;
    std::unique_ptr<FileDescriptor> placed;
    const std::optional<mode_t> mode =
        held_.created() ? std::nullopt : std::optional<mode_t>(old.st_mode & 07777);
    switch (writeBesideAndRename(held_.target(), bytes, mode, placed)) {
    case SideWrite::Placed:
        held_.holdInstead(std::move(placed));
        removeDeadSideFiles(held_.target());
        announceWriteStep(WriteStep::Done);
        return FileReplaceResult::Replaced;
    case SideWrite::NoRoom:
        return held_.created() ? FileReplaceResult::CannotCreate : replaceInPlace(bytes);
    case SideWrite::Failed:
        break;
    }
    return FileReplaceResult::WriteFailed;
}

FileReplaceResult WholeFile::replaceInPlace(QByteArrayView bytes) {
    // The text on disk now, a write cut short mended first: the mark must
    // hold what the file really holds.
    const std::optional<QByteArray> old = read();
    const std::unique_ptr<FileDescriptor> file = old ? openForWriting(held_) : nullptr;
    if (!file)
        return FileReplaceResult::CannotCreate;
    const int fd = file->get();
    announceWriteStep(WriteStep::Mark);
    if (!setTornWriteMark(fd, *old, bytes))
        return FileReplaceResult::NoSafeWriteInPlace;
    const auto fail = [&] {
        if (writeWholeFile(fd, *old))
            dropTornWriteMark(fd);
        return FileReplaceResult::WriteFailed;
    };
    // The room first, the file's size kept, so that a full disk fails
    // before anything is overwritten.
    announceWriteStep(WriteStep::Reserve);
    if (bytes.size() > old->size() && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        dropTornWriteMark(fd);
        return FileReplaceResult::WriteFailed;
    }
    announceWriteStep(WriteStep::Write);
    if (!writeWholeAt(fd, bytes, 0))
        return fail();
    announceWriteStep(WriteStep::Truncate);
    if (::ftruncate(fd, off_t(bytes.size())) != 0)
        return fail();
    announceWriteStep(WriteStep::Sync);
    if (::fdatasync(fd) != 0)
        return fail();
    // Gone from the disk before the write counts as done: a mark left on a
    // whole text would only be dropped by the next read.
    announceWriteStep(WriteStep::DropMark);
    if (!dropTornWriteMark(fd))
        return fail();
    announceWriteStep(WriteStep::Done);
    return file->close() ? FileReplaceResult::Replaced : FileReplaceResult::WriteFailed;
}

std::optional<QByteArray> readRegularFile(QByteArrayView path) {
    return WholeFile(path, WholeFile::Use::Read).read();
}

QString replaceFailureReason(FileReplaceResult result, QByteArrayView path) {
    const QString file = textFromBytes(path.toByteArray());
    switch (result) {
    case FileReplaceResult::Busy:
        return QCoreApplication::translate("Failures", "%1 は他のプログラムが使用中です").arg(file);
    case FileReplaceResult::NoSafeWriteInPlace:
        return QCoreApplication::translate("Failures",
                                           "フォルダ %1 は新しいファイルを作れず、%2 "
                                           "の書き換えが途中で止まった時に元へ戻す印も付けられません")
            .arg(textFromBytes(folderOfPath(path.toByteArray())), file);
    default:
        return file;
    }
}

FileReplaceResult replaceFileContents(QByteArrayView path, QByteArrayView bytes) {
    if (path.isEmpty())
        return FileReplaceResult::CannotCreate;
    return WholeFile(path, WholeFile::Use::Write).replace(bytes);
}

} // namespace ostrilo
