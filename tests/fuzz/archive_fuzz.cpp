// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Any bytes as an archive, held in memory: check, list, name and extract
// every listed entry into a scratch folder through the library's own
// commands. Nothing may crash, nothing may land outside the folder, what
// libzip reads of each entry must be what the check looked at, and naming an
// entry must answer as its extraction does.
#include "extraction/listing_reader.h"
#include "open_archive.h"
#include "run_command.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include <zip.h>

namespace fs = std::filesystem;

namespace {

// Made once per process and removed at exit: on tmpfs, which spares a
// campaign's millions of extractions the disk, but in the temporary folder
// where a chroot or container offers no usable /dev/shm.
struct Scratch {
    fs::path root;
    fs::path out;
    Scratch() {
        std::string why;
        for (const fs::path& base : {fs::path("/dev/shm"), temporaryFolder(why)}) {
            if (base.empty())
                continue;
            std::string pattern = (base / "archive_fuzz.XXXXXX").string();
            if (::mkdtemp(pattern.data())) {
                root = pattern;
                break;
            }
            why += "\n  " + base.string() + ": " + std::strerror(errno);
        }
        if (root.empty()) {
            std::fprintf(stderr, "archive_fuzz: no folder to extract into:%s\n", why.c_str());
            std::exit(1);
        }
        out = root / "out";
    }
    ~Scratch() { fs::remove_all(root); }

    static fs::path temporaryFolder(std::string& why) {
        std::error_code error;
        fs::path folder = fs::temp_directory_path(error);
        if (error)
            why += "\n  the temporary folder (TMPDIR): " + error.message();
        return folder;
    }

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

std::uint16_t le16(std::span<const std::uint8_t> bytes, std::uint64_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// For every entry of a consistent archive, libzip's record and the raw bytes
// it reads are the ones the check looked at: the record's name, sizes, CRC
// and method, and the data right after the local header at the record's
// offset.
void checkLibzipReadsWhatWasChecked(unzip32::OpenArchive& archive, std::span<const std::uint8_t> input) {
    zip_t* zip = archive.zip();
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    std::vector<std::uint8_t> data;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        const unzip32::CentralRecord& record = archive.record(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, i, ZIP_FL_ENC_RAW, &st) != 0 || st.size != record.size ||
            st.comp_size != record.compressedSize || st.crc != record.crc ||
            (st.name != record.rawName && st.name != record.unicodeName))
            std::abort();
        // The check found the local header and its data inside the input.
        const std::uint64_t dataStart = record.localOffset + 30 + le16(input, record.localOffset + 26) +
                                        le16(input, record.localOffset + 28);
        if (dataStart + record.compressedSize > input.size())
            std::abort();
        const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
            zip_fopen_index(zip, i, ZIP_FL_ENCRYPTED), &zip_fclose);
        if (!file)
            std::abort();
        data.resize(record.compressedSize + 1);
        zip_uint64_t got = 0;
        for (zip_int64_t n; (n = zip_fread(file.get(), data.data() + got, data.size() - got)) > 0;)
            got += static_cast<zip_uint64_t>(n);
        if (got != record.compressedSize ||
            std::memcmp(data.data(), input.data() + dataStart, static_cast<std::size_t>(got)) != 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    std::unique_ptr<unzip32::OpenArchive> archive =
        unzip32::OpenArchive::open(std::make_unique<unzip32::ArchiveBytes>(std::span(data, size)));
    if (!archive)
        return 0;
    const unzip32::ArchiveFinder find = [&](const std::string&) { return archive.get(); };
    if (archive->consistent())
        checkLibzipReadsWhatWasChecked(*archive, std::span(data, size));
    const unzip32::Outcome listing = unzip32::runCommand("-l \"input.zip\"", find);
    const ostrilo::ListingEntries entries = ostrilo::ReadListing(listing.text());
    for (const std::string_view view : entries.names) {
        const std::string name(view);
        const unzip32::Outcome named = unzip32::runCommand(("-n \"input.zip\" " + name).c_str(), find);
        const std::string command = "-x -j \"input.zip\" \"" + scratch.out.string() + "/\" " + name;
        const unzip32::Outcome extracted = unzip32::runCommand(command.c_str(), find);
        if (named.code != extracted.code || (named.code == 0 && named.text() != extracted.text()))
            std::abort();
    }
    scratch.checkAndClear();
    return 0;
}
