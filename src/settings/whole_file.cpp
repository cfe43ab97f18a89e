#include "settings/whole_file.h"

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

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // False when the close reports a failure of an earlier write.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool readAll(int fd, QByteArray& bytes) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes.append(buffer, got);
    }
}

bool writeAllAt(int fd, QByteArrayView bytes, off_t offset) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), offset + done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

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
    Descriptor file(::open(target.constData(), O_RDWR | O_CLOEXEC));
    QByteArray old;
    if (file.get() < 0 || !readAll(file.get(), old))
        return FileReplaceResult::CannotCreate;
    const auto putBack = [&] {
        writeAllAt(file.get(), old, 0);
        (void)::ftruncate(file.get(), off_t(old.size()));
        ::fdatasync(file.get());
    };
    if (bytes.size() > old.size() && ::posix_fallocate(file.get(), 0, off_t(bytes.size())) != 0) {
        (void)::ftruncate(file.get(), off_t(old.size()));
        return FileReplaceResult::WriteFailed;
    }
    if (!writeAllAt(file.get(), bytes, 0) || ::ftruncate(file.get(), off_t(bytes.size())) != 0 ||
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
    Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size));
    if (!readAll(file.get(), bytes))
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

    Descriptor file(fd);
    const bool written = (!exists || ::fchmod(file.get(), old.st_mode & 07777) == 0) &&
                         writeAllAt(file.get(), bytes, 0) && ::fdatasync(file.get()) == 0 && file.close() &&
                         ::rename(beside.constData(), target.constData()) == 0;
    if (!written) {
        ::unlink(beside.constData());
        return FileReplaceResult::WriteFailed;
    }
    return FileReplaceResult::Replaced;
}

} // namespace ostrilo
