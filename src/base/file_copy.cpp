#include "base/file_copy.h"

#include "base/name_text.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo {
namespace {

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
    // A close that fails can mean that written bytes never reached the disk.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The copy in progress, removed again unless it was renamed into place.
class PartialCopy {
public:
    explicit PartialCopy(QByteArray path) : path_(std::move(path)) {}
    ~PartialCopy() {
        if (!placed_)
            ::unlink(path_.constData());
    }
    PartialCopy(const PartialCopy&) = delete;
    PartialCopy& operator=(const PartialCopy&) = delete;

    // rename() replaces whatever stands at the target, a link included,
    // without following it.
    bool placeAt(const QByteArray& target) {
        placed_ = std::rename(path_.constData(), target.constData()) == 0;
        return placed_;
    }

private:
    QByteArray path_;
    bool placed_ = false;
};

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.first(slash);
}

bool writeAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool copyContents(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(to, buffer, got))
            return false;
    }
}

} // namespace

bool copyFileReplacing(const QString& source, const QString& target) {
    const Descriptor in(::open(bytesFromText(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return false;
    const QByteArray targetPath = bytesFromText(target);
    QByteArray partialPath = folderOf(targetPath) + "/.ostrilo-copy-XXXXXX";
    Descriptor out(::mkostemp(partialPath.data(), O_CLOEXEC));
    if (out.get() < 0)
        return false;
    PartialCopy partial(partialPath);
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
