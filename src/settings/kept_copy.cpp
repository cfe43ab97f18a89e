// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/kept_copy.h"

#include "base/file_descriptor.h"
#include "base/file_placement.h"
#include "base/name_text.h"
#include "settings/held_file.h"
#include "settings/side_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMap>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace ostrilo {
namespace {

const QByteArray kFirstLine = "ostrilo write in place 1\n";
// The mark on the file itself, in the namespace any owner may write.
constexpr char kMarkName[] = "user.ostrilo.write-in-place";
constexpr qsizetype kLargestMark = 4096;
// A torn file was last written while its write was under way; one written
// later than this after the write began was changed since.
constexpr qint64 kLongestWriteSeconds = 60;

QByteArray digest(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// What the copy and the mark both say: the file and the two texts' sizes and
// digests.
struct Header {
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    qint64 since = 0;
    qsizetype oldSize = 0, newSize = 0;
    QByteArray oldDigest, newDigest;
    QByteArray copyPath;
};

QByteArray headerText(const InPlaceRecord& record) {
    return kFirstLine + "device " + QByteArray::number(quint64(record.device)) + "\ninode " +
           QByteArray::number(quint64(record.inode)) + "\nmode " + QByteArray::number(uint(record.mode)) +
           "\nsince " + QByteArray::number(record.since) + "\nold " + QByteArray::number(record.old.size()) +
           ' ' + digest(record.old) + "\nnew " + QByteArray::number(record.fresh.size()) + ' ' +
           digest(record.fresh) + '\n';
}

std::optional<Header> parseHeader(QByteArrayView text) {
    if (!text.startsWith(kFirstLine))
        return std::nullopt;
    QMap<QByteArray, QByteArray> fields;
    for (const QByteArray& line : text.sliced(kFirstLine.size()).toByteArray().split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space > 0)
            fields.insert(line.first(space), line.sliced(space + 1));
    }
    bool ok = true;
    const auto number = [&](const QByteArray& field) {
        bool read = false;
        const qint64 n = field.toLongLong(&read);
        ok = ok && read && n >= 0;
        return n;
    };
    const auto sizeAndDigest = [&](const QByteArray& key, qsizetype& size, QByteArray& textDigest) {
        const QList<QByteArray> parts = fields.value(key).split(' ');
        ok = ok && parts.size() == 2;
        size = qsizetype(number(parts.value(0)));
        textDigest = parts.value(1);
    };
    Header header;
    header.device = dev_t(number(fields.value("device")));
    header.inode = ino_t(number(fields.value("inode")));
    header.mode = mode_t(number(fields.value("mode")));
    header.since = number(fields.value("since"));
    sizeAndDigest("old", header.oldSize, header.oldDigest);
    sizeAndDigest("new", header.newSize, header.newDigest);
    header.copyPath = fields.value("copy");
    return ok ? std::optional(header) : std::nullopt;
}

struct Copy {
    Header header;
    QByteArray old, fresh;
};

std::optional<QByteArray> readFile(const QByteArray& path) {
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    QByteArray bytes;
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !readToEnd(file.get(), bytes))
        return std::nullopt;
    return bytes;
}

// The copy, or nothing when there is none or it is not one of ours whole.
std::optional<Copy> readCopy(const QByteArray& path, bool& present) {
    const std::optional<QByteArray> bytes = path.isEmpty() ? std::nullopt : readFile(path);
    present = bytes.has_value();
    const qsizetype split = bytes ? bytes->indexOf("\n\n") : -1;
    if (split < 0)
        return std::nullopt;
    const std::optional<Header> header = parseHeader(QByteArrayView(*bytes).first(split + 1));
    const qsizetype body = split + 2;
    if (!header || bytes->size() - body != header->oldSize + header->newSize)
        return std::nullopt;
    Copy copy{*header, bytes->sliced(body, header->oldSize), bytes->sliced(body + header->oldSize)};
    if (digest(copy.old) != header->oldDigest || digest(copy.fresh) != header->newDigest)
        return std::nullopt;
    return copy;
}

std::optional<Header> readMark(int fd) {
    char value[kLargestMark];
    const ssize_t size = ::fgetxattr(fd, kMarkName, value, sizeof value);
    if (size <= 0)
        return std::nullopt;
    return parseHeader(QByteArrayView(value, size));
}

bool sameFileAndMode(const Header& header, const struct stat& now) {
    return header.device == now.st_dev && header.inode == now.st_ino && header.mode == (now.st_mode & 07777);
}

bool sizeBetweenTexts(const Header& header, qsizetype size) {
    return size >= std::min(header.oldSize, header.newSize) &&
           size <= std::max(header.oldSize, header.newSize);
}

// Bytes that only the write could have left: at each place the old text's
// byte or the new one's, neither text whole, the same file and mode.
bool isTornByThisWrite(const Copy& copy, const struct stat& now, const QByteArray& text) {
    if (!sameFileAndMode(copy.header, now) || !sizeBetweenTexts(copy.header, text.size()) ||
        text == copy.old || text == copy.fresh)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(i < copy.old.size() && text[i] == copy.old[i]) &&
            !(i < copy.fresh.size() && text[i] == copy.fresh[i]))
            return false;
    return true;
}

// The same, where only the mark is at hand: its sizes and digests, and a
// last change while the write was under way.
bool isTornByMarkedWrite(const Header& mark, const struct stat& now, const QByteArray& text) {
    const QByteArray textDigest = digest(text);
    return sameFileAndMode(mark, now) && sizeBetweenTexts(mark, text.size()) &&
           textDigest != mark.oldDigest && textDigest != mark.newDigest &&
           now.st_mtim.tv_sec >= mark.since - 1 && now.st_mtim.tv_sec <= mark.since + kLongestWriteSeconds;
}

bool putBack(const QByteArray& target, const struct stat& held, const QByteArray& old) {
    FileDescriptor file(::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    return file.get() >= 0 && ::fstat(file.get(), &opened) == 0 && isSameFile(opened, held) &&
           writeWholeAt(file.get(), old, 0) && ::ftruncate(file.get(), off_t(old.size())) == 0 &&
           ::fdatasync(file.get()) == 0 && file.close();
}

bool removeDurably(const QByteArray& path) {
    if (::unlink(path.constData()) != 0)
        return errno == ENOENT;
    return syncFolder(folderOfPath(path)) == 0;
}

void removeMark(int fd) {
    ::fremovexattr(fd, kMarkName);
}

} // namespace

QByteArray keptCopyPath(const QByteArray& target) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    return bytesFromText(cache) + "/ostrilo/kept-" + digest(target).left(32) + ".old";
}

bool keepCopy(const QByteArray& copyPath, int fd, const InPlaceRecord& record) {
    const QByteArray header = headerText(record);
    std::unique_ptr<FileDescriptor> placed;
    if (copyPath.isEmpty() || !QDir().mkpath(textFromBytes(folderOfPath(copyPath))) ||
        writeBesideAndRename(copyPath, header + '\n' + record.old + record.fresh, 0600, placed) !=
            SideWrite::Placed)
        return false;
    if (syncFolder(folderOfPath(copyPath)) != 0) {
        removeDurably(copyPath);
        return false;
    }
    // Best kept where the file system takes it: without the mark, a torn
    // file is still undone from the copy, only not recognised from
    // elsewhere.
    const QByteArray mark = header + "copy " + copyPath;
    if (mark.size() <= kLargestMark &&
        ::fsetxattr(fd, kMarkName, mark.constData(), size_t(mark.size()), 0) == 0 && ::fsync(fd) != 0) {
        dropCopy(copyPath, fd);
        return false;
    }
    return true;
}

bool dropCopy(const QByteArray& copyPath, int fd) {
    removeMark(fd);
    return removeDurably(copyPath);
}

std::optional<SettledText> settleAndRead(const QByteArray& target, int fd) {
    struct stat now;
    QByteArray text;
    if (::fstat(fd, &now) != 0 || ::lseek(fd, 0, SEEK_SET) != 0 || !readToEnd(fd, text))
        return std::nullopt;
    const QByteArray ownPath = keptCopyPath(target);
    if (!ownPath.isEmpty())
        removeDeadSideFiles(ownPath);
    // Our own copy, or the one the mark names in another cache folder.
    const std::optional<Header> mark = readMark(fd);
    bool markedCopySeen = false;
    for (const QByteArray& path : {ownPath, mark ? mark->copyPath : QByteArray()}) {
        bool present = false;
        const std::optional<Copy> copy = readCopy(path, present);
        if (!present)
            continue;
        markedCopySeen = markedCopySeen || (mark && path == mark->copyPath);
        if (copy && isTornByThisWrite(*copy, now, text)) {
            if (!putBack(target, now, copy->old))
                return SettledText{SettledText::Kind::Torn, {}};
            dropCopy(path, fd);
            return SettledText{SettledText::Kind::Whole, copy->old};
        }
        // Any other copy would undo what was done to the file since.
        removeDurably(path);
    }
    if (mark) {
        if (!markedCopySeen && isTornByMarkedWrite(*mark, now, text))
            return SettledText{SettledText::Kind::Torn, {}};
        removeMark(fd);
    }
    return SettledText{SettledText::Kind::Whole, text};
}

void forgetCopy(const QByteArray& target) {
    const QByteArray copyPath = keptCopyPath(target);
    if (copyPath.isEmpty())
        return;
    removeDeadSideFiles(copyPath);
    removeDurably(copyPath);
}

} // namespace ostrilo
