// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/torn_write_mark.h"

#include <QCryptographicHash>
#include <QList>
#include <algorithm>
#include <cerrno>
#include <sys/xattr.h>
#include <unistd.h>

namespace ostrilo {
namespace {

// The namespace any owner of a file may write. The last release put a mark
// of another form under the same name; it is read as no mark of ours.
constexpr char kMarkName[] = "user.ostrilo.write-in-place";
const QByteArray kFirstLine = "ostrilo write in place 2\n";
// Far above any settings file; the file system's own limit is usually lower.
constexpr qsizetype kLargestMark = 1 << 20;

QByteArray digest(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray sizeAndDigest(QByteArrayView text) {
    return QByteArray::number(text.size()) + ' ' + digest(text) + '\n';
}

struct Mark {
    QByteArray old, fresh;
};

// "old SIZE DIGEST", "new SIZE DIGEST", an empty line, then both texts.
std::optional<Mark> parseMark(const QByteArray& value) {
    if (!value.startsWith(kFirstLine))
        return std::nullopt;
    const qsizetype oldLine = kFirstLine.size();
    const qsizetype newLine = value.indexOf('\n', oldLine) + 1;
    const qsizetype body = newLine > 0 ? value.indexOf('\n', newLine) + 2 : 0;
    if (newLine <= 0 || body < 2 || body > value.size() || value[body - 1] != '\n')
        return std::nullopt;
    const auto size = [&](qsizetype from, qsizetype to, const char* label) -> qsizetype {
        const QList<QByteArray> parts = value.sliced(from, to - from - 1).split(' ');
        bool ok = parts.size() == 3 && parts[0] == label;
        const qsizetype n = ok ? parts[1].toLongLong(&ok) : -1;
        return ok && n >= 0 ? n : -1;
    };
    const qsizetype oldSize = size(oldLine, newLine, "old");
    const qsizetype newSize = size(newLine, body - 1, "new");
    if (oldSize < 0 || newSize < 0 || value.size() - body != oldSize + newSize)
        return std::nullopt;
    Mark mark{value.sliced(body, oldSize), value.sliced(body + oldSize)};
    // Both texts as they were written, or no mark of ours.
    if (value.sliced(oldLine, newLine - oldLine) != "old " + sizeAndDigest(mark.old) ||
        value.sliced(newLine, body - 1 - newLine) != "new " + sizeAndDigest(mark.fresh))
        return std::nullopt;
    return mark;
}

} // namespace

bool setTornWriteMark(int fd, QByteArrayView old, QByteArrayView fresh) {
    QByteArray value = kFirstLine + "old " + sizeAndDigest(old) + "new " + sizeAndDigest(fresh) + '\n';
    value.append(old).append(fresh);
    if (value.size() > kLargestMark ||
        ::fsetxattr(fd, kMarkName, value.constData(), size_t(value.size()), 0) != 0)
        return false;
    if (::fsync(fd) == 0)
        return true;
    dropTornWriteMark(fd);
    return false;
}

bool dropTornWriteMark(int fd) {
    if (::fremovexattr(fd, kMarkName) != 0)
        return errno == ENODATA;
    return ::fsync(fd) == 0;
}

std::optional<QByteArray> readTornWriteMark(int fd) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, kMarkName, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(std::min<qsizetype>(size, kLargestMark), '\0');
        const ssize_t read = ::fgetxattr(fd, kMarkName, value.data(), size_t(value.size()));
        if (read >= 0) {
            value.truncate(read);
            return value;
        }
        // Grown since its size was asked; too large to be ours is no mark of ours.
        if (errno != ERANGE || size >= kLargestMark)
            return QByteArray();
    }
    return QByteArray();
}

bool isTornBetween(QByteArrayView file, QByteArrayView old, QByteArrayView fresh) {
    if (file.size() < std::min(old.size(), fresh.size()) ||
        file.size() > std::max(old.size(), fresh.size()) || file == old || file == fresh)
        return false;
    for (qsizetype i = 0; i < file.size(); ++i)
        if (!(i < old.size() && file[i] == old[i]) && !(i < fresh.size() && file[i] == fresh[i]))
            return false;
    return true;
}

MarkedText settleMarkedText(const QByteArray& file, const std::optional<QByteArray>& mark) {
    const std::optional<Mark> ours = mark ? parseMark(*mark) : std::nullopt;
    if (ours && isTornBetween(file, ours->old, ours->fresh))
        return {ours->old, true};
    return {file, false};
}

} // namespace ostrilo
