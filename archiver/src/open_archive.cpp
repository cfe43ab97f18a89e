#include "open_archive.h"

#include "consistency.h"
#include "entry_names.h"
#include "listing.h"

#include <cstring>
#include <sys/stat.h>

namespace unzip32 {
namespace {

constexpr zip_uint32_t kDosFolderAttribute = 0x10;

bool isFileEntry(zip_t* archive, zip_uint64_t index, std::string_view rawName) {
    if (rawName.empty() || rawName.back() == '/' || rawName.back() == '\\')
        return false;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system == ZIP_OPSYS_UNIX) {
        const mode_t type = (attributes >> 16) & S_IFMT;
        return type == 0 || type == S_IFREG;
    }
    if (system == ZIP_OPSYS_DOS)
        return (attributes & kDosFolderAttribute) == 0;
    return true;
}

std::optional<std::string> listedNameAt(zip_t* archive, zip_uint64_t index) {
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (!raw || !isFileEntry(archive, index, raw))
        return std::nullopt;
    if (isValidUtf8(raw))
        return listedName(raw, true);
    // Without the UTF-8 flag the strict reading converts from code page 437,
    // so a name that is not ASCII reads differently from its raw bytes.
    const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
    return listedName(raw, strict && std::strcmp(strict, raw) == 0);
}

} // namespace

std::unique_ptr<OpenArchive> OpenArchive::open(std::unique_ptr<ArchiveBytes> bytes) {
    zip_source_t* source = bytes->newZipSource();
    if (!source)
        return nullptr;
    zip_error_t error;
    zip_error_init(&error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!zip) {
        zip_source_free(source);
        return nullptr;
    }
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    std::optional<CentralDirectory> directory =
        count < 0 ? std::nullopt : readCentralDirectory(*bytes, static_cast<std::uint64_t>(count));
    if (!directory) {
        zip_discard(zip);
        return nullptr;
    }
    std::unique_ptr<OpenArchive> archive(new OpenArchive(std::move(bytes), zip, std::move(*directory)));
    if (!archive->crossChecked())
        return nullptr;
    return archive;
}

OpenArchive::OpenArchive(std::unique_ptr<ArchiveBytes> bytes, zip_t* zip, CentralDirectory directory)
    : bytes_(std::move(bytes)), zip_(zip), directory_(std::move(directory)) {}

OpenArchive::~OpenArchive() {
    zip_discard(zip_);
}

// Makes sure the central directory read for the checks is the one libzip
// read.
bool OpenArchive::crossChecked() const {
    for (zip_uint64_t i = 0; i < directory_.records.size(); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_, i, 0, &st) != 0)
            return false;
        const CentralRecord& record = directory_.records[i];
        if (st.crc != record.crc || st.comp_size != record.compressedSize || st.size != record.size)
            return false;
    }
    return true;
}

// Worked out on the first listing or extraction: a check needs neither.
const std::vector<ListedEntry>& OpenArchive::entries() {
    if (listed_)
        return entries_;
    std::vector<std::string> names;
    std::vector<ListedEntry> entries;
    for (zip_uint64_t i = 0; i < directory_.records.size(); ++i) {
        if (std::optional<std::string> name = listedNameAt(zip_, i)) {
            names.push_back(std::move(*name));
            entries.push_back({i, {}, directory_.records[i].size, 0});
        }
    }
    names = distinctNames(std::move(names));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].name = std::move(names[i]);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_, entries[i].index, 0, &st) == 0)
            entries[i].modified = st.mtime;
    }
    entries_ = std::move(entries);
    listed_ = true;
    return entries_;
}

const ListedEntry* OpenArchive::find(std::string_view name) {
    if (byName_.empty()) {
        const std::vector<ListedEntry>& all = entries();
        byName_.reserve(all.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            byName_.emplace(all[i].name, i);
    }
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : &entries_[found->second];
}

bool OpenArchive::consistent() {
    if (!consistent_)
        consistent_ = directoryIsConsistent(*bytes_, directory_);
    return *consistent_;
}

const std::string& OpenArchive::listing() {
    if (!listing_)
        listing_ = formatListing(entries());
    return *listing_;
}

} // namespace unzip32
