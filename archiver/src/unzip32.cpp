// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unzip32.h"

#include "kept_archive.h"
#include "run_command.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <string_view>

namespace unzip32 {
namespace {

// Serves the exported C calls. `UnZip` and `UnZipCheckArchive` count themselves here before they
// wait for the mutex, then work on the one kept archive under it. `UnZipGetRunning` reads just
// this counter and takes no lock, so it can answer while another call runs, and a call still
// waiting its turn counts as well.
std::atomic<int> callsUnderWay{0};

class CallUnderWay {
public:
    CallUnderWay() { ++callsUnderWay; }
    ~CallUnderWay() { --callsUnderWay; }
    CallUnderWay(const CallUnderWay&) = delete;
    CallUnderWay& operator=(const CallUnderWay&) = delete;
};

// Leaves as much of the text as fits, in whole lines, zero-terminated.
int putOutput(std::string_view text, char* output, unsigned long size, int code) {
    // With no buffer to fill, success with text to give turns into the too-small code, while a
    // failure keeps its own.
    if (!output || size == 0)
        return code != UNZIP32_OK ? code : (text.empty() ? code : UNZIP32_ERROR_OUTPUT_TOO_SMALL);
    if (text.size() < size) {
        std::memcpy(output, text.data(), text.size());
        output[text.size()] = '\0';
        return code;
    }
    // The last line end that leaves room for the terminator.
    std::size_t keep = size >= 2 ? text.rfind('\n', size - 2) : std::string_view::npos;
    // Text `ab\ncd\n` with size 6: the search back from index 4 finds the line end at 2, so 3
    // bytes are kept. No line end in reach leaves an empty string.
    keep = keep == std::string_view::npos ? 0 : keep + 1;
    std::memcpy(output, text.data(), keep);
    output[keep] = '\0';
    return code != UNZIP32_OK ? code : UNZIP32_ERROR_OUTPUT_TOO_SMALL;
}

// Calls are served one at a time: they share the kept archive.
std::mutex callMutex;
KeptArchive keptArchive;

OpenArchive* findKept(const std::string& path) {
    return keptArchive.get(path);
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
        const std::lock_guard lock(unzip32::callMutex);
        unzip32::OpenArchive* archive = unzip32::keptArchive.get(unzip32::unquoted(path));
        return archive && archive->consistent() ? 1 : 0;
    } catch (...) {
        // No exception may cross into a C caller, so it reads as a failed check.
        return 0;
    }
}

int UnZip(void* /*window*/, const char* command, char* output, unsigned long size) {
    unzip32::CallUnderWay busy;
    try {
        const std::lock_guard lock(unzip32::callMutex);
        // The outcome may point at the kept archive's listing, so its text is copied out before
        // the lock is released.
        const unzip32::Outcome outcome = unzip32::runCommand(command, unzip32::findKept);
        return unzip32::putOutput(outcome.text(), output, size, outcome.code);
    } catch (const std::exception& e) {
        return unzip32::putOutput(std::string("internal error: ") + e.what() + "\n", output, size,
                                  UNZIP32_ERROR_DESTINATION);
    }
}
}
