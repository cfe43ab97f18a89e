// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/whole_file.h"

#include "base/file_descriptor.h"
#include "settings/kept_copy.h"
#include "settings/side_file.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo {
namespace {

void (*stepWatcher)(InPlaceStep) = nullptr;

void announce(InPlaceStep step) {
    if (stepWatcher)
        stepWatcher(step);
}

bool writeWholeFile(int fd, QByteArrayView bytes) {
    return writeWholeAt(fd, bytes, 0) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fdatasync(fd) == 0;
}

} // namespace

WholeFile::WholeFile(QByteArrayView path, Use use)
    : held_(pathLinksLeadTo(path.toByteArray()), use == Use::Write) {
    // A copy kept for a file that is gone, or that this hold has just made,
    // can apply to no file at that path any more.
    if (held_.state() == HeldFile::State::Missing || held_.created())
        forgetCopy(held_.target());
}

std::optional<QByteArray> WholeFile::read() {
    if (held_.state() != HeldFile::State::Held)
        return std::nullopt;
    const std::optional<SettledText> settled = settleAndRead(held_.target(), held_.fd());
    if (!settled || settled->kind == SettledText::Kind::Torn)
        return std::nullopt;
    return settled->text;
}

FileReplaceResult WholeFile::replace(QByteArrayView bytes) {
    if (held_.state() == HeldFile::State::Busy)
        return FileReplaceResult::WriteFailed;
    struct stat old;
    // A file the user made read-only stays as it is, as it would for QSettings.
    if (held_.state() != HeldFile::State::Held || ::fstat(held_.fd(), &old) != 0 ||
        ::faccessat(AT_FDCWD, held_.target().constData(), W_OK, AT_EACCESS) != 0)
        return FileReplaceResult::CannotCreate;
    std::unique_ptr<FileDescriptor> placed;
    const std::optional<mode_t> mode =
        held_.created() ? std::nullopt : std::optional<mode_t>(old.st_mode & 07777);
    switch (writeBesideAndRename(held_.target(), bytes, mode, placed)) {
    case SideWrite::Placed:
        held_.holdInstead(std::move(placed));
        removeDeadSideFiles(held_.target());
        return FileReplaceResult::Replaced;
    case SideWrite::NoRoom:
        return held_.created() ? FileReplaceResult::CannotCreate : replaceInPlace(bytes);
    case SideWrite::Failed:
        break;
    }
    return FileReplaceResult::WriteFailed;
}

FileReplaceResult WholeFile::replaceInPlace(QByteArrayView bytes) {
    FileDescriptor file(::open(held_.target().constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    struct stat info, held;
    InPlaceRecord record;
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || ::fstat(held_.fd(), &held) != 0 ||
        !isSameFile(info, held) || !readToEnd(file.get(), record.old))
        return FileReplaceResult::CannotCreate;
    record.device = info.st_dev;
    record.inode = info.st_ino;
    record.mode = info.st_mode & 07777;
    record.fresh = bytes.toByteArray();
    record.since = ::time(nullptr);

    // Until the new text is on disk, the old one waits in the cache folder:
    // a write cut short anywhere is undone by the next read.
    const QByteArray copy = keptCopyPath(held_.target());
    announce(InPlaceStep::KeepCopy);
    if (!keepCopy(copy, file.get(), record))
        return FileReplaceResult::WriteFailed;
    const auto fail = [&] {
        if (writeWholeFile(file.get(), record.old))
            dropCopy(copy, file.get());
        return FileReplaceResult::WriteFailed;
    };
    // The room first, the file's size kept, so that a full disk fails
    // before anything is overwritten.
    announce(InPlaceStep::Reserve);
    if (bytes.size() > record.old.size() &&
        ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        dropCopy(copy, file.get());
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
    // Gone from the disk before the write counts as done, so that no copy
    // outlives the write it was kept for.
    announce(InPlaceStep::DropCopy);
    if (!dropCopy(copy, file.get()))
        return fail();
    announce(InPlaceStep::Done);
    return file.close() ? FileReplaceResult::Replaced : FileReplaceResult::WriteFailed;
}

std::optional<QByteArray> readRegularFile(QByteArrayView path) {
    return WholeFile(path, WholeFile::Use::Read).read();
}

FileReplaceResult replaceFileContents(QByteArrayView path, QByteArrayView bytes) {
    if (path.isEmpty())
        return FileReplaceResult::CannotCreate;
    return WholeFile(path, WholeFile::Use::Write).replace(bytes);
}

void watchInPlaceSteps(void (*watcher)(InPlaceStep)) {
    stepWatcher = watcher;
}

} // namespace ostrilo
