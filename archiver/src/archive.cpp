/*
 * Picks the file entries out of an open zip archive and gives each the name that it is listed and
 * found under. The full listing and the search by name take each index they visit through the same
 * two steps, first the file test and the name, then libzip's size and time, so a search matches
 * the same names that the listing shows. An entry that fails either step is passed over and does
 * not fail the call.
 */
#include "archive.h"

#include "entry_names.h"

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
        // The upper 16 bits hold the Unix mode: 0xA1FF0000 gives type 0120000, a symbolic link,
        // which is left out. A mode without type bits counts as a file.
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

std::optional<ListedEntry> entryAt(zip_t* archive, zip_uint64_t index, std::string name) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, index, 0, &st) != 0)
        return std::nullopt;
    return ListedEntry{index, std::move(name), st.size, st.mtime};
}

} // namespace

Archive openArchive(const std::string& path, bool checkConsistency) {
    int error = 0;
    return Archive(zip_open(path.c_str(), ZIP_RDONLY | (checkConsistency ? ZIP_CHECKCONS : 0), &error));
}

std::vector<ListedEntry> listedEntries(zip_t* archive) {
    std::vector<ListedEntry> entries;
    // libzip gives -1 for a null archive; with a signed counter the loop then runs no round.
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        if (std::optional<std::string> name = listedNameAt(archive, index))
            if (std::optional<ListedEntry> entry = entryAt(archive, index, std::move(*name)))
                entries.push_back(std::move(*entry));
    }
    return entries;
}

std::optional<ListedEntry> findListedEntry(zip_t* archive, std::string_view name) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        std::optional<std::string> listed = listedNameAt(archive, index);
        // If the matching entry's details cannot be read the search goes on, so a later entry of
        // the same name may be returned.
        if (listed && *listed == name)
            if (std::optional<ListedEntry> entry = entryAt(archive, index, std::move(*listed)))
                return entry;
    }
    return std::nullopt;
}

std::string unquoted(const char* path) {
    std::string_view text(path ? path : "");
    // The length test keeps a lone quote from serving as both ends.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

} // namespace unzip32
