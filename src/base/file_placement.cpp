// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/file_placement.h"

#include "base/file_descriptor.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace ostrilo {

// Splits the folder off a path, flushes a folder, and decides whether a partial file stays.
// placeAt records whether the rename worked, and the destructor unlinks the first path unless it
// did.
QByteArray folderOfPath(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    // The root keeps its slash: "/a" gives "/", while "/a/b" gives "/a".
    return slash == 0 ? QByteArray("/") : path.first(slash);
}

int syncFolder(const QByteArray& folder) {
    const FileDescriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0)
        return errno ? errno : EIO;
    return 0;
}

PartialFile::~PartialFile() {
    if (!placed_)
        ::unlink(path_.constData());
}

bool PartialFile::placeAt(const QByteArray& target) {
    placed_ = std::rename(path_.constData(), target.constData()) == 0;
    return placed_;
}

} // namespace ostrilo
