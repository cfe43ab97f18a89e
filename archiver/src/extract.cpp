#include "extract.h"

#include "archive.h"
#include "entry_names.h"
#include "unzip32.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace unzip32 {
namespace {

constexpr std::size_t kChunk = 1 << 18;

ExtractResult fail(int code, std::string message) {
    return {code, std::move(message)};
}

std::string errnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The temporary file goes away unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(int dirFd) : dirFd_(dirFd) {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100 && fd_.get() < 0; ++attempt) {
            name_ = ".unzip32-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
            fd_.reset(
                ::openat(dirFd_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
            if (fd_.get() < 0 && errno != EEXIST)
                break;
        }
        created_ = fd_.get() >= 0;
    }
    ~TemporaryFile() {
        fd_.reset();
        if (created_ && !placed_)
            ::unlinkat(dirFd_, name_.c_str(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_.get(); }
    bool closeFile() { return ::close(fd_.release()) == 0; }
    // rename() replaces whatever stands at the target, a link included,
    // without following it.
    bool placeAs(const std::string& target) {
        placed_ = ::renameat(dirFd_, name_.c_str(), dirFd_, target.c_str()) == 0;
        return placed_;
    }

private:
    int dirFd_;
    std::string name_;
    FileDescriptor fd_;
    bool created_ = false;
    bool placed_ = false;
};

bool makeFolders(const std::string& path) {
    std::string partial;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        partial = path.substr(0, end);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        start = end + 1;
    }
    return true;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies the entry's data, which libzip checks against its CRC at the end,
// and insists on exactly the declared size.
ExtractResult copyData(zip_t* archive, const ListedEntry& entry, int fd) {
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, entry.index, 0));
    if (!file)
        return fail(UNZIP32_ERROR_CORRUPT, std::string("cannot read entry: ") + zip_strerror(archive));
    std::vector<char> buffer(kChunk);
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
        if (got < 0)
            return fail(UNZIP32_ERROR_CORRUPT,
                        std::string("damaged entry: ") + zip_file_strerror(file.get()));
        if (got == 0)
            break;
        total += static_cast<zip_uint64_t>(got);
        if (total > entry.size)
            return fail(UNZIP32_ERROR_CORRUPT, "entry is longer than declared");
        if (!writeAll(fd, buffer.data(), static_cast<std::size_t>(got)))
            return fail(UNZIP32_ERROR_DESTINATION, errnoText("cannot write"));
    }
    if (total != entry.size)
        return fail(UNZIP32_ERROR_CORRUPT, "entry is shorter than declared");
    return {UNZIP32_OK, {}};
}

} // namespace

ExtractResult extractEntry(const std::string& archivePath, const std::string& destination,
                           const std::string& name) {
    Archive archive = openArchive(archivePath, false);
    if (!archive)
        return fail(UNZIP32_ERROR_ARCHIVE, "cannot open archive: " + archivePath);

    const std::optional<ListedEntry> entry = findListedEntry(archive.get(), name);
    if (!entry)
        return fail(UNZIP32_ERROR_NO_ENTRY, "no entry named " + name);

    const std::string fileName(fileNameOf(entry->name));
    if (fileName.empty())
        return fail(UNZIP32_ERROR_ENTRY_REFUSED, "no file name left in " + name);
    if (fileName.size() > NAME_MAX)
        return fail(UNZIP32_ERROR_ENTRY_REFUSED, "file name too long: " + name);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), entry->index, 0, &st) != 0 ||
        ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE))
        return fail(UNZIP32_ERROR_ENTRY_REFUSED, "encrypted entry: " + name);

    if (!makeFolders(destination))
        return fail(UNZIP32_ERROR_DESTINATION, errnoText("cannot create " + destination));
    FileDescriptor dir(::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return fail(UNZIP32_ERROR_DESTINATION, errnoText("cannot open " + destination));

    TemporaryFile temporary(dir.get());
    if (temporary.fd() < 0)
        return fail(UNZIP32_ERROR_DESTINATION, errnoText("cannot create a file in " + destination));
    if (ExtractResult copied = copyData(archive.get(), *entry, temporary.fd()); copied.code != UNZIP32_OK)
        return copied;
    const timespec times[2] = {{entry->modified, 0}, {entry->modified, 0}};
    ::futimens(temporary.fd(), times);
    if (!temporary.closeFile())
        return fail(UNZIP32_ERROR_DESTINATION, errnoText("cannot write"));
    if (!temporary.placeAs(fileName))
        return fail(UNZIP32_ERROR_DESTINATION, errnoText("cannot create " + fileName));
    return {UNZIP32_OK, "extracted " + fileName + "\n"};
}

} // namespace unzip32
