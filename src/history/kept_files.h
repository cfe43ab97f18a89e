// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ostrilo {

// The folder of kept bytes: each file named by the SHA-256 of its bytes, so
// that the same bytes kept twice take their room once. Paths are file-system
// bytes (see name_text.h). Every operation gives 0 or the errno of what went
// wrong, and leaves no partial file behind.
class KeptFiles {
public:
    explicit KeptFiles(QByteArray folder) : folder_(std::move(folder)) {}

    // Keeps the bytes of the plain file at `path`, setting `digest`: a second
    // name for the same file where the file system allows it (the extraction
    // renames a new file over the old one, so the old bytes stay under the
    // kept name at no cost), otherwise a copy. On disk when this returns 0.
    int keep(const QByteArray& path, QString& digest) const;

    // Puts the kept bytes back at `destination` as a file of its own, never a
    // second name for the kept one: an edit of the restored file in place
    // must not reach the kept bytes. Written beside the destination, checked
    // against the digest, flushed and renamed over it.
    int restore(const QString& digest, const QByteArray& destination) const;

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
