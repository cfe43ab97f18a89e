// Any bytes as an archive, held in memory: check, list, and extract every
// listed entry into a scratch folder through the library's own commands.
// Nothing may crash, and nothing may land outside the folder.
#include "extraction/listing_reader.h"
#include "open_archive.h"
#include "run_command.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

namespace fs = std::filesystem;

namespace {

// Made once per process, on tmpfs where there is one, and removed at exit.
struct Scratch {
    fs::path root;
    fs::path out;
    Scratch() {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "archive_fuzz.XXXXXX").string();
        root = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
        if (root.empty())
            std::abort();
        out = root / "out";
    }
    ~Scratch() { fs::remove_all(root); }

    // Everything written must be a plain file right inside `out`; it is
    // cleared for the next input.
    void checkAndClear() const {
        for (const auto& item : fs::directory_iterator(root))
            if (item.path() != out)
                std::abort();
        if (!fs::exists(out))
            return;
        for (const auto& item : fs::directory_iterator(out)) {
            if (!item.is_regular_file() || item.is_symlink())
                std::abort();
            fs::remove(item.path());
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    std::unique_ptr<unzip32::OpenArchive> archive =
        unzip32::OpenArchive::open(std::make_unique<unzip32::ArchiveBytes>(std::span(data, size)));
    if (!archive)
        return 0;
    const unzip32::ArchiveFinder find = [&](const std::string&) { return archive.get(); };
    archive->consistent();
    const unzip32::Outcome listing = unzip32::runCommand("-l \"input.zip\"", find);
    const ostrilo::ListingEntries entries = ostrilo::ReadListing(listing.text);
    for (const std::string& name : entries.names) {
        std::string command = "-x -j \"input.zip\" \"";
        command += scratch.out.string();
        command += "/\" ";
        command += name;
        unzip32::runCommand(command.c_str(), find);
    }
    scratch.checkAndClear();
    return 0;
}
