// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "open_archive.h"

#include "consistency.h"
#include "entry_names.h"
#include "listing.h"

#include <sys/stat.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <utility>

namespace unzip32 {
namespace {

constexpr zip_uint32_t kDosFolderAttribute = 0x10;
constexpr std::uint16_t kUtf8Flag = 0x0800;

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

std::optional<std::string> listedNameAt(zip_t* archive, zip_uint64_t index, const CentralRecord& record) {
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (!raw || !isFileEntry(archive, index, raw))
        return std::nullopt;
    if (isValidUtf8(raw))
        return listedName(raw, true);
    // Taken as it stands only when the archive marks it as UTF-8, which
    // libzip then takes it for too. libzip's strict reading tells nearly the
    // same, but keeps a code page 437 copy of every name it is asked for as
    // long as the archive is open: three times the name, for every entry.
    return listedName(raw, (record.flags & kUtf8Flag) != 0);
}

// Where libzip looks for each entry's local header, learnt once per entry by
// watching where it first moves to when it opens the entry.
class LibzipLocalOffsets {
public:
    LibzipLocalOffsets(zip_t* zip, ArchiveBytes& bytes, std::uint64_t count)
        : zip_(zip), bytes_(bytes), offsets_(count) {}

    std::optional<std::uint64_t> of(std::uint64_t index) {
        std::optional<std::uint64_t>& offset = offsets_[index];
        if (!learnt_[index]) {
            bytes_.watchLibzip();
            // Raw and still encrypted: opening then goes to the local header
            // and reads nothing else.
            if (zip_file_t* file = zip_fopen_index(zip_, index, ZIP_FL_ENCRYPTED))
                zip_fclose(file);
            offset = bytes_.takeWatched();
            learnt_[index] = true;
        }
        return offset;
    }

private:
    zip_t* zip_;
    ArchiveBytes& bytes_;
    std::vector<std::optional<std::uint64_t>> offsets_;
    std::vector<bool> learnt_ = std::vector<bool>(offsets_.size());
};

// Whether libzip read `record` as its entry `index`: the same name, sizes,
// CRC, method and encryption, and the local header looked for at the same
// offset (where libzip reads any). libzip takes a Unicode Path field's name for the raw one when it
// belongs to it.
bool libzipRead(zip_t* zip, LibzipLocalOffsets& offsets, std::uint64_t index, const CentralRecord& record) {
    constexpr zip_uint64_t kNeeded = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC |
                                     ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    constexpr std::uint16_t kEncrypted = 0x0001;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, index, ZIP_FL_ENC_RAW, &st) != 0 || (st.valid & kNeeded) != kNeeded)
        return false;
    const bool encrypted = st.encryption_method != ZIP_EM_NONE;
    // An AES entry's method stands in its extra field, not in the record.
    if (st.size != record.size || st.comp_size != record.compressedSize || st.crc != record.crc ||
        encrypted != ((record.flags & kEncrypted) != 0) || (!encrypted && st.comp_method != record.method))
        return false;
    if (st.name != record.rawName && st.name != record.unicodeName)
        return false;
    // libzip reads nothing of an empty entry, not even its local header.
    const std::optional<std::uint64_t> offset = offsets.of(index);
    return offset ? *offset == record.localOffset : record.compressedSize == 0;
}

} // namespace

std::unique_ptr<OpenArchive> OpenArchive::open(std::unique_ptr<ArchiveBytes> bytes) {
    zip_t* zip = nullptr;
    std::optional<LibzipLocalOffsets> offsets;
    const auto openShown = [&](ShownArchive shown) -> LibzipOpening {
        offsets.reset();
        if (zip)
            zip_discard(std::exchange(zip, nullptr));
        bytes->watchLibzipReadsIn(shown.directoryAt, shown.directoryEnd);
        zip_source_t* source = bytes->newZipSource(shown.upTo, std::move(shown.tail));
        if (!source)
            return {std::nullopt, false};
        zip_error_t error;
        zip_error_init(&error);
        zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        zip_error_fini(&error);
        const bool readDirectory = bytes->libzipReadInWatchedRange();
        if (!zip) {
            zip_source_free(source);
            return {std::nullopt, readDirectory};
        }
        const zip_int64_t count = zip_get_num_entries(zip, 0);
        if (count < 0)
            return {std::nullopt, readDirectory};
        offsets.emplace(zip, *bytes, static_cast<std::uint64_t>(count));
        return {static_cast<std::uint64_t>(count), readDirectory};
    };
    std::optional<CentralDirectory> directory =
        readCentralDirectory(*bytes, openShown, [&](std::uint64_t index, const CentralRecord& record) {
            return libzipRead(zip, *offsets, index, record);
        });
    if (!directory) {
        if (zip)
            zip_discard(zip);
        return nullptr;
    }
    bytes->dropShownTail();
    return std::unique_ptr<OpenArchive>(new OpenArchive(std::move(bytes), zip, std::move(*directory)));
}

OpenArchive::OpenArchive(std::unique_ptr<ArchiveBytes> bytes, zip_t* zip, CentralDirectory directory)
    : bytes_(std::move(bytes)), zip_(zip), directory_(std::move(directory)) {}

OpenArchive::~OpenArchive() {
    zip_discard(zip_);
}

// Worked out on the first listing or extraction: a check needs neither.
const std::vector<ListedEntry>& OpenArchive::entries() {
    if (listed_)
        return entries_;
    std::vector<std::string> names;
    std::vector<ListedEntry> entries;
    for (zip_uint64_t i = 0; i < directory_.records.size(); ++i) {
        if (std::optional<std::string> name = listedNameAt(zip_, i, directory_.records[i])) {
            names.push_back(std::move(*name));
            const CentralRecord& record = directory_.records[i];
            entries.push_back({i, {}, record.size, record.dosTime, record.dosDate, record.crc});
        }
    }
    names_ = distinctNames(std::move(names));
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].name = names_[i];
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
    if (!checked_) {
        rooms_ = checkedRooms(*bytes_, directory_);
        checked_ = true;
    }
    return rooms_.has_value();
}

// The file may have been rewritten in place since the check: what an
// extraction relies on is read again, not taken from the verdict.
bool OpenArchive::unchangedSinceCheck(zip_uint64_t index) {
    if (!consistent())
        return false;
    bytes_->forgetWindows();
    const CentralRecord& checked = directory_.records[index];
    const std::optional<CentralRecord> now = readCentralRecord(*bytes_, checked.at);
    return now && *now == checked && localHeaderAgrees(*bytes_, checked, (*rooms_)[index]);
}

// The listing holds every name once more: the names are then taken from it,
// so that a listing larger than its archive is not held twice.
const std::string& OpenArchive::listing() {
    if (listing_)
        return *listing_;
    listing_ = formatListing(entries());
    const std::string_view text = *listing_;
    std::size_t line = text.find('\n', text.find('\n') + 1) + 1; // past the two header lines
    for (ListedEntry& entry : entries_) {
        entry.name = text.substr(line, entry.name.size());
        line = text.find('\n', line + entry.name.size()) + 1;
    }
    byName_.clear();
    names_ = {};
#ifdef __GLIBC__
    // The names were small blocks among the others: freed, their pages would
    // stay with the process for its life unless handed back.
    ::malloc_trim(0);
#endif
    return *listing_;
}

} // namespace unzip32
