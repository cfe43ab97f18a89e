// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/last_release_copy.h"

#include "base/file_descriptor.h"
#include "base/name_text.h"
#include "settings/side_file.h"
#include "settings/torn_write_mark.h"

#include <QCryptographicHash>
#include <QMap>
#include <QStandardPaths>
#include <fcntl.h>
#include <unistd.h>

namespace ostrilo {
namespace {

// Recovers the old text of an interrupted write from the copy kept in the cache folder. The text
// is given back only when the copy's header, sizes and digests agree with each other and with the
// file as it stands. lastReleaseTornText reads and judges but changes nothing on disk;
// forgetLastReleaseCopy does the removing. Both find the copy through a digest of the target path,
// so they must be given the same bytes for the same file.
const QByteArray kFirstLine = "ostrilo write in place 1\n";
// Far above any settings file: a larger one is none of the copies.
constexpr off_t kLargestCopy = 1 << 20;

QByteArray digest(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray copyPath(const QByteArray& target) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    return bytesFromText(cache) + "/ostrilo/kept-" + digest(target).left(32) + ".old";
}

// O_NONBLOCK keeps the open from waiting on a FIFO, which the S_ISREG test then refuses. The size
// is tested before the read, so an oversized file is not loaded.
std::optional<QByteArray> readCopy(const QByteArray& path) {
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    QByteArray bytes;
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > kLargestCopy || !readToEnd(file.get(), bytes))
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QByteArray> lastReleaseTornText(const QByteArray& target, const struct stat& now,
                                              const QByteArray& text) {
    const QByteArray path = copyPath(target);
    const std::optional<QByteArray> bytes = path.isEmpty() ? std::nullopt : readCopy(path);
    // A header of "name value" lines, an empty line, then the old text and
    // the new one.
    const qsizetype split = bytes ? bytes->indexOf("\n\n") : -1;
    if (split < 0 || !bytes->startsWith(kFirstLine))
        return std::nullopt;
    QMap<QByteArray, QByteArray> fields;
    // The slice keeps the newline of the last header line, and the empty piece this leaves after
    // the split has no space and is skipped. kFirstLine is 25 bytes and ends in a newline, so the
    // earliest split is 24 and the length is then 0, not negative.
    for (const QByteArray& line :
         bytes->sliced(kFirstLine.size(), split + 1 - kFirstLine.size()).split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space > 0)
            fields.insert(line.first(space), line.sliced(space + 1));
    }
    bool ok = true;
    // A missing field arrives here empty, fails to parse and clears ok, though the value returned
    // is 0.
    const auto number = [&](const QByteArray& field) {
        bool read = false;
        const qint64 n = field.toLongLong(&read);
        ok = ok && read && n >= 0;
        return n;
    };
    const QList<QByteArray> old = fields.value("old").split(' '), fresh = fields.value("new").split(' ');
    ok = old.size() == 2 && fresh.size() == 2;
    const qint64 oldSize = number(old.value(0)), newSize = number(fresh.value(0));
    const qsizetype body = split + 2;
    if (!ok || number(fields.value("device")) != qint64(now.st_dev) ||
        number(fields.value("inode")) != qint64(now.st_ino) ||
        number(fields.value("mode")) != qint64(now.st_mode & 07777) ||
        bytes->size() - body != oldSize + newSize)
        return std::nullopt;
    const QByteArray oldText = bytes->sliced(body, oldSize), newText = bytes->sliced(body + oldSize);
    // ok is tested again because the device, inode and mode were parsed after the first test: a
    // missing field gives 0, which could equal the real value.
    if (!ok || digest(oldText) != old[1] || digest(newText) != fresh[1] ||
        !isTornBetween(text, oldText, newText))
        return std::nullopt;
    return oldText;
}

void forgetLastReleaseCopy(const QByteArray& target) {
    const QByteArray path = copyPath(target);
    if (path.isEmpty())
        return;
    // Works without reading the copy, so one that is damaged or belongs to another file goes as
    // well.
    removeDeadSideFiles(path);
    ::unlink(path.constData());
}

} // namespace ostrilo
