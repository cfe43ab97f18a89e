#pragma once

#include <string>

namespace unzip32 {

struct ExtractResult {
    int code;
    std::string message;
};

// Extracts the first file entry listed under `name` into `destination`, as
// the -x -j command of the library's contract says.
ExtractResult extractEntry(const std::string& archivePath, const std::string& destination,
                           const std::string& name);

} // namespace unzip32
