// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <sys/types.h>

namespace ostrilo {

class JournalLocks;
class LockHold;

// What was kept of a file: its bytes by digest, and what the file was besides
// its bytes, so that it comes back as it stood.
struct KeptFile {
    QString digest;
    mode_t mode = 0644;
    uid_t owner = uid_t(-1);
    gid_t group = gid_t(-1);
};

// The folder of kept bytes: each file named by the SHA-256 of its bytes, so
// that the same bytes kept twice take their room once. Paths are file-system
// bytes (see name_text.h). Every operation gives 0 or the errno of what went
// wrong, and leaves no partial file behind.
class KeptFiles {
public:
    explicit KeptFiles(QByteArray folder) : folder_(std::move(folder)) {}

    // Keeps the bytes of the plain file at `path`. Always a file of its own,
    // a clone where the file system shares blocks, a copy elsewhere: a
    // program that still has the replaced file open could write to it after
    // the replacement, and a second name would take those bytes in. Bytes
    // kept before under the same digest are read again first, and a damaged
    // copy is replaced by the good one. On disk when this returns 0, with the
    // digest's key held in `hold` so that nobody releases the kept file
    // before the caller has recorded that it needs it.
    int keep(const QByteArray& path, KeptFile& kept, const JournalLocks& locks,
             std::unique_ptr<LockHold>& hold) const;

    // Puts the kept bytes back at `destination` as a file of its own, with
    // the mode, and where allowed the owner, the file had: written beside the
    // destination under `partialName`, checked against the digest, flushed
    // and renamed over it.
    int restore(const KeptFile& kept, const QByteArray& destination, const QByteArray& partialName) const;

    // Makes kept bytes that share their file with another name (as the
    // earlier release kept them where it could) a file of their own, so
    // that a write through the other name cannot change them. Bytes that no
    // longer match their digest are left as they are, never put back.
    int makeOwn(const QString& digest) const;

    // Deletes kept bytes, flushed before it returns.
    void remove(const QString& digest) const;
    // The kept digests. Leftovers of a keep cut short may be removed on the
    // way, but only by a process that knows no other is keeping meanwhile.
    QStringList digests(bool removePartials) const;
    // The room the kept files take on disk.
    qint64 bytesOnDisk() const;
    QByteArray pathOf(const QString& digest) const;

private:
    QByteArray folder_;
};

} // namespace ostrilo
