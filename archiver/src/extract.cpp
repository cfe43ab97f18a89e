// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extract.h"

#include "dos_time.h"
#include "entry_names.h"
#include "open_archive.h"
#include "unzip32.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <zlib.h>

namespace unzip32 {
namespace {

constexpr std::size_t kLargestPiece = 1 << 20;
constexpr std::size_t kSmallestPiece = 4096;

// A buffer for pieces of up to `wanted` bytes, left unset: most plug-ins are
// a few kilobytes, and a megabyte cleared for each costs more than the entry.
struct Piece {
    explicit Piece(zip_uint64_t wanted)
        : size(static_cast<std::size_t>(std::clamp<zip_uint64_t>(wanted, kSmallestPiece, kLargestPiece))),
          data(new char[size]) {}
    std::size_t size;
    std::unique_ptr<char[]> data;
};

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
        // Held while the file lives: a cleaner after a kill removes only a
        // partial file nobody holds.
        if (created_)
            ::flock(fd_.get(), LOCK_EX | LOCK_NB);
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

// Counts what is written against the declared size and the CRC; with no
// descriptor it only counts.
class CheckedWriter {
public:
    CheckedWriter(int fd, const ListedEntry& entry) : fd_(fd), entry_(entry) {}

    ExtractResult write(const char* data, std::size_t size) {
        total_ += size;
        if (total_ > entry_.size)
            return fail(UNZIP32_ERROR_CORRUPT, "entry is longer than declared");
        crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(data), size);
        if (fd_ >= 0 && !writeAll(fd_, data, size))
            return fail(UNZIP32_ERROR_DESTINATION, errnoText("cannot write"));
        return {UNZIP32_OK, {}};
    }

    ExtractResult finish(zip_uint32_t expectedCrc) const {
        if (total_ != entry_.size)
            return fail(UNZIP32_ERROR_CORRUPT, "entry is shorter than declared");
        if (crc_ != expectedCrc)
            return fail(UNZIP32_ERROR_CORRUPT, "CRC mismatch");
        return {UNZIP32_OK, {}};
    }

private:
    int fd_;
    const ListedEntry& entry_;
    zip_uint64_t total_ = 0;
    uLong crc_ = crc32_z(0, nullptr, 0);
};

struct Inflater {
    z_stream stream{};
    bool ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
    ~Inflater() {
        if (ready)
            inflateEnd(&stream);
    }
};

// Stored and deflated entries, the plug-ins' usual methods, are read raw in
// large pieces and inflated here; libzip's layered reading costs a seek and
// a small read per piece, which doubles the time for a large entry.
ExtractResult copyDirect(zip_file_t* file, const zip_stat_t& st, CheckedWriter& out) {
    Piece in(st.comp_size), inflated(st.size);
    Inflater inflater;
    if (!inflater.ready)
        return fail(UNZIP32_ERROR_CORRUPT, "cannot start inflating");
    const bool deflated = st.comp_method == ZIP_CM_DEFLATE;
    int status = Z_OK;
    for (;;) {
        const zip_int64_t got = zip_fread(file, in.data.get(), in.size);
        if (got < 0)
            return fail(UNZIP32_ERROR_CORRUPT, std::string("damaged entry: ") + zip_file_strerror(file));
        if (got == 0)
            break;
        if (!deflated) {
            if (ExtractResult written = out.write(in.data.get(), static_cast<std::size_t>(got)); written.code)
                return written;
            continue;
        }
        z_stream& z = inflater.stream;
        z.next_in = reinterpret_cast<Bytef*>(in.data.get());
        z.avail_in = static_cast<uInt>(got);
        while (z.avail_in > 0 && status != Z_STREAM_END) {
            z.next_out = reinterpret_cast<Bytef*>(inflated.data.get());
            z.avail_out = static_cast<uInt>(inflated.size);
            status = inflate(&z, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                return fail(UNZIP32_ERROR_CORRUPT, "damaged deflate data");
            const std::size_t produced = inflated.size - z.avail_out;
            if (ExtractResult written = out.write(inflated.data.get(), produced); written.code)
                return written;
        }
    }
    if (deflated && status != Z_STREAM_END)
        return fail(UNZIP32_ERROR_CORRUPT, "deflate data cut short");
    return out.finish(st.crc);
}

ExtractResult copyData(zip_t* archive, const ListedEntry& entry, int fd) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, entry.index, ZIP_FL_ENC_RAW, &st) != 0)
        return fail(UNZIP32_ERROR_CORRUPT, std::string("cannot read entry: ") + zip_strerror(archive));
    CheckedWriter out(fd, entry);
    const bool direct = st.comp_method == ZIP_CM_DEFLATE || st.comp_method == ZIP_CM_STORE;
    std::unique_ptr<zip_file_t, ZipFileCloser> file(
        zip_fopen_index(archive, entry.index, direct ? ZIP_FL_COMPRESSED : 0));
    if (!file)
        return fail(UNZIP32_ERROR_CORRUPT, std::string("cannot read entry: ") + zip_strerror(archive));
    if (direct)
        return copyDirect(file.get(), st, out);
    // Other methods (bzip2, xz, ...) go through libzip, which checks the CRC.
    Piece buffer(st.size);
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer.data.get(), buffer.size);
        if (got < 0)
            return fail(UNZIP32_ERROR_CORRUPT,
                        std::string("damaged entry: ") + zip_file_strerror(file.get()));
        if (got == 0)
            return out.finish(st.crc);
        if (ExtractResult written = out.write(buffer.data.get(), static_cast<std::size_t>(got)); written.code)
            return written;
    }
}

bool isDecodable(zip_uint16_t method) {
    return method == ZIP_CM_STORE || method == ZIP_CM_DEFLATE || zip_compression_method_supported(method, 0);
}

// The entry listed under `name`, with the file name it is written under,
// once everything that does not depend on the destination has passed.
struct ChosenEntry {
    ExtractResult result;
    const ListedEntry* entry = nullptr;
    std::string fileName;
};

ChosenEntry refused(int code, std::string message) {
    return {fail(code, std::move(message)), nullptr, {}};
}

ChosenEntry chooseEntry(OpenArchive& archive, const std::string& name) {
    if (!archive.consistent())
        return refused(UNZIP32_ERROR_ARCHIVE, "damaged archive: its headers disagree or its entries overlap");
    const ListedEntry* entry = archive.find(name);
    if (!entry)
        return refused(UNZIP32_ERROR_NO_ENTRY, "no entry named " + name);

    std::string fileName(fileNameOf(entry->name));
    if (fileName.empty())
        return refused(UNZIP32_ERROR_ENTRY_REFUSED, "no file name left in " + name);
    if (fileName.size() > NAME_MAX)
        return refused(UNZIP32_ERROR_ENTRY_REFUSED, "file name too long: " + name);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.zip(), entry->index, ZIP_FL_ENC_RAW, &st) != 0 ||
        ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE))
        return refused(UNZIP32_ERROR_ENTRY_REFUSED, "encrypted entry: " + name);
    if (!isDecodable(st.comp_method))
        return refused(UNZIP32_ERROR_METHOD,
                       "compression method " + std::to_string(st.comp_method) + " not supported: " + name);
    return {{UNZIP32_OK, {}}, entry, std::move(fileName)};
}

} // namespace

ExtractResult extractEntry(OpenArchive& archive, const std::string& destination, const std::string& name) {
    const ChosenEntry chosen = chooseEntry(archive, name);
    if (chosen.result.code != UNZIP32_OK)
        return chosen.result;
    // Only a write needs the entry's records read again: a file rewritten
    // in place since the check shows in its times, which the kept archive
    // compares at every call, and naming writes nothing.
    if (!archive.unchangedSinceCheck(chosen.entry->index))
        return fail(UNZIP32_ERROR_ARCHIVE, "the archive changed since it was checked");

    // The folder is there for all but the first entry of a kind: its
    // parents are made only when it cannot be opened.
    FileDescriptor dir(::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 && errno == ENOENT) {
        if (!makeFolders(destination))
            return fail(UNZIP32_ERROR_DESTINATION, errnoText("cannot create " + destination));
        dir.reset(::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    if (dir.get() < 0)
        return fail(UNZIP32_ERROR_DESTINATION, errnoText("cannot open " + destination));

    TemporaryFile temporary(dir.get());
    if (temporary.fd() < 0)
        return fail(UNZIP32_ERROR_DESTINATION, errnoText("cannot create a file in " + destination));
    if (ExtractResult copied = copyData(archive.zip(), *chosen.entry, temporary.fd());
        copied.code != UNZIP32_OK)
        return copied;
    const std::time_t modified = dosTimeAsTime(chosen.entry->dosTime, chosen.entry->dosDate);
    const timespec times[2] = {{modified, 0}, {modified, 0}};
    ::futimens(temporary.fd(), times);
    if (!temporary.closeFile())
        return fail(UNZIP32_ERROR_DESTINATION, errnoText("cannot write"));
    if (!temporary.placeAs(chosen.fileName))
        return fail(UNZIP32_ERROR_DESTINATION, errnoText("cannot create " + chosen.fileName));
    return {UNZIP32_OK, chosen.fileName + "\n"};
}

ExtractResult nameToBeWritten(OpenArchive& archive, const std::string& name) {
    const ChosenEntry chosen = chooseEntry(archive, name);
    if (chosen.result.code != UNZIP32_OK)
        return chosen.result;
    // The data is read through as extraction reads it, so that a damaged
    // entry fails here as it would there.
    if (ExtractResult read = copyData(archive.zip(), *chosen.entry, -1); read.code != UNZIP32_OK)
        return read;
    return {UNZIP32_OK, chosen.fileName + "\n"};
}

} // namespace unzip32
