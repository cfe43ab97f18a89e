// Any bytes as an archive: check, list, and extract every listed entry into a
// scratch folder. Nothing may crash, and nothing may land outside it.
#include "extraction/listing_reader.h"
#include "unzip32.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path root = fs::temp_directory_path() / ("archive_fuzz." + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "out");
    const fs::path archive = root / "input.zip";
    std::ofstream(archive, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));

    // Built by appending: GCC 12 misreads literal + string at -O3 (-Wrestrict).
    std::string quoted = "\"";
    quoted += archive.string();
    quoted += '"';
    UnZipCheckArchive(quoted.c_str(), 1);
    std::vector<char> output(1 << 20);
    const std::string list = "-l " + quoted;
    UnZip(nullptr, list.c_str(), output.data(), output.size() - 1);
    const auto entries = ostrilo::ReadListing(output.data());
    for (const std::string& name : entries.names) {
        if (name.find('"') != std::string::npos)
            continue;
        std::string command = "-x -j ";
        command += quoted;
        command += " \"";
        command += (root / "out").string();
        command += "/\" ";
        command += name;
        UnZip(nullptr, command.c_str(), output.data(), 4095);
    }
    for (const auto& item : fs::recursive_directory_iterator(root))
        if (item.path() != archive && item.path().parent_path() != root / "out" &&
            item.path() != root / "out")
            std::abort();
    fs::remove_all(root);
    return 0;
}
