#include "settings/whole_file.h"

#include "base/file_descriptor.h"

#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo {
namespace {

// The file a link names, so that replacing it keeps the link.
QByteArray resolvedTarget(const QByteArray& path) {
    struct stat info;
    if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : path;
}

QByteArray besideName(const QByteArray& target) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = target + ".new-";
    for (int i = 0; i < 8; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return name;
}

FileReplaceResult replaceInPlace(const QByteArray& target, QByteArrayView bytes) {
    FileDescriptor file(::open(target.constData(), O_RDWR | O_CLOEXEC));
    QByteArray old;
    if (file.get() < 0 || !readToEnd(file.get(), old))
        return FileReplaceResult::CannotCreate;
    const auto putBack = [&] {
        writeWholeAt(file.get(), old, 0);
        (void)::ftruncate(file.get(), off_t(old.size()));
        ::fdatasync(file.get());
    };
    if (bytes.size() > old.size() && ::posix_fallocate(file.get(), 0, off_t(bytes.size())) != 0) {
        (void)::ftruncate(file.get(), off_t(old.size()));
        return FileReplaceResult::WriteFailed;
    }
    if (!writeWholeAt(file.get(), bytes, 0) || ::ftruncate(file.get(), off_t(bytes.size())) != 0 ||
        ::fdatasync(file.get()) != 0) {
        putBack();
        return FileReplaceResult::WriteFailed;
    }
    return file.close() ? FileReplaceResult::Replaced : FileReplaceResult::WriteFailed;
}

} // namespace

std::optional<QByteArray> readRegularFile(QByteArrayView path) {
    const QByteArray name = path.toByteArray();
    // Not blocking: opening a FIFO for reading would wait for a writer.
    FileDescriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size));
    if (!readToEnd(file.get(), bytes))
        return std::nullopt;
    return bytes;
}

FileReplaceResult replaceFileContents(QByteArrayView path, QByteArrayView bytes) {
    if (path.isEmpty())
        return FileReplaceResult::CannotCreate;
    const QByteArray target = resolvedTarget(path.toByteArray());
    struct stat old;
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return FileReplaceResult::CannotCreate;

    QByteArray beside;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        beside = besideName(target);
        fd = ::open(beside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return exists ? replaceInPlace(target, bytes) : FileReplaceResult::CannotCreate;

    FileDescriptor file(fd);
    const bool written = (!exists || ::fchmod(file.get(), old.st_mode & 07777) == 0) &&
                         writeWholeAt(file.get(), bytes, 0) && ::fdatasync(file.get()) == 0 && file.close() &&
                         ::rename(beside.constData(), target.constData()) == 0;
    if (!written) {
        ::unlink(beside.constData());
        return FileReplaceResult::WriteFailed;
    }
    return FileReplaceResult::Replaced;
}

} // namespace ostrilo
