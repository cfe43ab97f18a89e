// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/side_file.h"

#include "base/file_placement.h"
#include "settings/held_file.h"
#include "settings/write_steps.h"

#include <QRandomGenerator>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo {
namespace {

// Replaces a file by writing a new one beside it and renaming that over the target, and clears
// away what interrupted writers left. Both halves rest on one naming rule, which besideName()
// applies and isSideFileOf() recognises, and on the lock: writeBesideAndRename() takes it on its
// side file, and removeDeadSideFiles() deletes only files whose lock it can get.
constexpr char kSideLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kSideLetterCount = 8;

QByteArray besideName(const QByteArray& target) {
    QByteArray name = target + ".new-";
    // sizeof counts the closing NUL: 37 - 1 = 36, so the index runs from 0 to 35.
    for (int i = 0; i < kSideLetterCount; ++i)
        name += kSideLetters[QRandomGenerator::global()->bounded(int(sizeof kSideLetters) - 1)];
    return name;
}

bool isSideFileOf(QByteArrayView entry, const QByteArray& targetName) {
    const QByteArray prefix = targetName + ".new-";
    // For the target name Vennick.ini the prefix has 16 bytes, so only an entry of 24 bytes can
    // match.
    if (entry.size() != prefix.size() + kSideLetterCount || !entry.startsWith(prefix))
        return false;
    for (const char c : entry.sliced(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

} // namespace

SideWrite writeBesideAndRename(const QByteArray& target, QByteArrayView bytes, std::optional<mode_t> mode,
                               std::unique_ptr<FileDescriptor>& placed) {
    QByteArray beside;
    int fd = -1;
    announceWriteStep(WriteStep::SideFile);
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        beside = besideName(target);
        // O_EXCL refuses a name already taken, and another is drawn. With a mode, the file starts
        // private and fchmod sets the exact bits, untouched by the umask; without one, the umask
        // cuts 0666 down as usual.
        fd = ::open(beside.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return SideWrite::NoRoom;
    auto file = std::make_unique<FileDescriptor>(fd);
    // Locked before anything else, so that no other copy takes it for a
    // leftover; the lock also holds the file once it stands at the target.
    lockWithoutWaiting(file->get());
    announceWriteStep(WriteStep::SideWrite);
    // Flushed before the rename; otherwise a crash could leave the target's name on a file whose
    // text never reached the disk.
    bool written = (!mode || ::fchmod(file->get(), *mode) == 0) && writeWholeAt(file->get(), bytes, 0) &&
                   ::fdatasync(file->get()) == 0;
    if (written) {
        announceWriteStep(WriteStep::Rename);
        written = ::rename(beside.constData(), target.constData()) == 0;
    }
    if (!written) {
        ::unlink(beside.constData());
        return SideWrite::Failed;
    }
    syncFolder(folderOfPath(target));
    placed = std::move(file);
    return SideWrite::Placed;
}

void removeDeadSideFiles(const QByteArray& target) {
    const QByteArray folder = folderOfPath(target);
    const QByteArray name = target.sliced(target.lastIndexOf('/') + 1);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isSideFileOf(entry->d_name, name))
            continue;
        const FileDescriptor side(
            ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened, named;
        // Getting the lock shows that no writer holds the file. The name is then looked up again,
        // because it may have come to stand for another file since it was opened.
        if (side.get() >= 0 && ::fstat(side.get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
            lockWithoutWaiting(side.get()) &&
            ::fstatat(::dirfd(dir), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            isSameFile(opened, named))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace ostrilo
