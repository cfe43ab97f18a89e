#include "unzip32.h"

#include "archive.h"
#include "command.h"
#include "extract.h"
#include "listing.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <sys/stat.h>

namespace unzip32 {
namespace {

std::atomic<int> callsUnderWay{0};

class CallUnderWay {
public:
    CallUnderWay() { ++callsUnderWay; }
    ~CallUnderWay() { --callsUnderWay; }
    CallUnderWay(const CallUnderWay&) = delete;
    CallUnderWay& operator=(const CallUnderWay&) = delete;
};

// Leaves as much of the text as fits, in whole lines, zero-terminated.
int putOutput(const std::string& text, char* output, unsigned long size, int code) {
    if (!output || size == 0)
        return code != UNZIP32_OK ? code : (text.empty() ? code : UNZIP32_ERROR_OUTPUT_TOO_SMALL);
    if (text.size() < size) {
        std::memcpy(output, text.data(), text.size());
        output[text.size()] = '\0';
        return code;
    }
    // The last line end that leaves room for the terminator.
    std::size_t keep = size >= 2 ? text.rfind('\n', size - 2) : std::string::npos;
    keep = keep == std::string::npos ? 0 : keep + 1;
    std::memcpy(output, text.data(), keep);
    output[keep] = '\0';
    return code != UNZIP32_OK ? code : UNZIP32_ERROR_OUTPUT_TOO_SMALL;
}

struct Outcome {
    int code;
    std::string text;
};

// A caller whose buffer was too small asks again at once with a larger one;
// the last listing is kept so that the archive is not read again for it.
struct ListingCache {
    std::mutex mutex;
    std::string path;
    struct stat file {};
    std::string text;
};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

Outcome list(const std::string& path) {
    static ListingCache cache;
    struct stat file {};
    const bool known = ::stat(path.c_str(), &file) == 0;
    if (known) {
        const std::lock_guard lock(cache.mutex);
        if (cache.path == path && sameFile(cache.file, file))
            return {UNZIP32_OK, cache.text};
    }
    const Archive archive = openArchive(path, false);
    if (!archive)
        return {UNZIP32_ERROR_ARCHIVE, "cannot open archive: " + path + "\n"};
    std::string text = formatListing(listedEntries(archive.get()));
    if (known) {
        const std::lock_guard lock(cache.mutex);
        cache.path = path;
        cache.file = file;
        cache.text = text;
    }
    return {UNZIP32_OK, std::move(text)};
}

Outcome run(const char* command) {
    const auto words = splitCommand(command ? command : "");
    if (!words)
        return {UNZIP32_ERROR_COMMAND, "unbalanced quotes in command\n"};
    const std::vector<std::string>& w = *words;
    if (w.size() == 2 && w[0] == "-l")
        return list(w[1]);
    if (w.size() == 5 && w[0] == "-x" && w[1] == "-j") {
        ExtractResult result = extractEntry(w[2], w[3], w[4]);
        if (result.code != UNZIP32_OK)
            result.message += "\n";
        return {result.code, std::move(result.message)};
    }
    return {UNZIP32_ERROR_COMMAND, "unknown command\n"};
}

} // namespace
} // namespace unzip32

extern "C" {

int UnZipGetRunning(void) {
    return unzip32::callsUnderWay.load() != 0 ? 1 : 0;
}

int UnZipCheckArchive(const char* path, int /*mode*/) {
    unzip32::CallUnderWay busy;
    try {
        return unzip32::openArchive(unzip32::unquoted(path), true) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int UnZip(void* /*window*/, const char* command, char* output, unsigned long size) {
    unzip32::CallUnderWay busy;
    try {
        const unzip32::Outcome outcome = unzip32::run(command);
        return unzip32::putOutput(outcome.text, output, size, outcome.code);
    } catch (const std::exception& e) {
        return unzip32::putOutput(std::string("internal error: ") + e.what() + "\n", output, size,
                                  UNZIP32_ERROR_DESTINATION);
    }
}
}
