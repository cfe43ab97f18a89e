// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/file_copy.h"

#include "base/file_descriptor.h"
#include "base/file_placement.h"
#include "base/name_text.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo {
namespace {

bool copyContents(int from, int to) {
    off_t offset = 0;
    return readInPieces(from, [to, &offset](QByteArrayView piece) {
        if (!writeWholeAt(to, piece, offset))
            return false;
        offset += piece.size();
        return true;
    });
}

const QByteArray kCopyPrefix = ".ostrilo-copy-";

} // namespace

bool isCopyPartial(const QByteArray& name, const QByteArray& pid) {
    const QByteArray prefix = kCopyPrefix + pid + '-';
    return name.startsWith(prefix) && name.size() == prefix.size() + 6;
}

bool copyFileReplacing(const QString& source, const QString& target) {
    // Whatever stands at the source now, a FIFO put there must not hold the
    // copy up: only a plain file is copied.
    const FileDescriptor in(::open(bytesFromText(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const QByteArray targetPath = bytesFromText(target);
    QByteArray partialPath =
        folderOfPath(targetPath) + '/' + kCopyPrefix + QByteArray::number(qint64(::getpid())) + "-XXXXXX";
    FileDescriptor out(::mkostemp(partialPath.data(), O_CLOEXEC));
    if (out.get() < 0)
        return false;
    PartialFile partial(partialPath);
    ::flock(out.get(), LOCK_EX | LOCK_NB);
    if (!copyContents(in.get(), out.get()))
        return false;
    // A file system without Unix modes (a FAT stick) may refuse this; the
    // copy is no worse for it.
    ::fchmod(out.get(), 0644);
    if (::fsync(out.get()) != 0 || !out.close())
        return false;
    return partial.placeAt(targetPath);
}

} // namespace ostrilo
