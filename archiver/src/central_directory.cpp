#include "central_directory.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

namespace unzip32 {
namespace {

constexpr std::uint8_t kEndSignature[] = {'P', 'K', 5, 6};
constexpr std::uint8_t kZip64LocatorSignature[] = {'P', 'K', 6, 7};
constexpr std::uint8_t kZip64EndSignature[] = {'P', 'K', 6, 6};
constexpr std::uint8_t kCentralSignature[] = {'P', 'K', 1, 2};
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;

std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(le16(p)) | (static_cast<std::uint32_t>(le16(p + 2)) << 16);
}
std::uint64_t le64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(le32(p)) | (static_cast<std::uint64_t>(le32(p + 4)) << 32);
}

struct DirectoryPlace {
    std::uint64_t count;
    std::uint64_t size;
    std::uint64_t offset;
};

// The zip64 record that the locator just before the end record points to.
std::optional<DirectoryPlace> zip64Place(ArchiveBytes& bytes, std::uint64_t endOffset) {
    std::uint8_t locator[kZip64LocatorSize];
    if (endOffset < kZip64LocatorSize ||
        !bytes.read(endOffset - kZip64LocatorSize, locator, sizeof locator) ||
        std::memcmp(locator, kZip64LocatorSignature, 4) != 0)
        return std::nullopt;
    std::uint8_t end[kZip64EndSize];
    if (!bytes.read(le64(locator + 8), end, sizeof end) || std::memcmp(end, kZip64EndSignature, 4) != 0)
        return std::nullopt;
    return DirectoryPlace{le64(end + 32), le64(end + 40), le64(end + 48)};
}

// The sizes and offset that stand as 0xFFFFFFFF in the record, from its zip64
// extra field, in the order the format gives them.
bool applyZip64Extra(const std::uint8_t* extra, std::size_t length, CentralRecord& record) {
    std::uint64_t* fields[] = {&record.size, &record.compressedSize, &record.localOffset};
    while (length >= 4) {
        const std::uint16_t id = le16(extra);
        const std::size_t fieldLength = le16(extra + 2);
        if (fieldLength > length - 4)
            return false;
        if (id == kZip64ExtraId) {
            std::size_t at = 0;
            for (std::uint64_t* field : fields) {
                if (*field != 0xFFFFFFFF)
                    continue;
                if (at + 8 > fieldLength)
                    return false;
                *field = le64(extra + 4 + at);
                at += 8;
            }
            return true;
        }
        extra += 4 + fieldLength;
        length -= 4 + fieldLength;
    }
    return true;
}

std::optional<std::vector<CentralRecord>> readRecords(ArchiveBytes& bytes, const DirectoryPlace& place) {
    // Each record takes at least its fixed part, so the count is bounded by
    // the directory's size before anything is reserved for it.
    if (place.size > bytes.size() || place.count > place.size / kCentralSize)
        return std::nullopt;
    // Read into memory left unset: the directory of a large archive runs to
    // megabytes.
    const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[place.size]);
    const std::span<const std::uint8_t> directory(buffer.get(), place.size);
    if (!bytes.read(place.offset, buffer.get(), directory.size()))
        return std::nullopt;
    std::vector<CentralRecord> records;
    records.reserve(place.count);
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < place.count; ++i) {
        if (directory.size() - at < kCentralSize)
            return std::nullopt;
        const std::uint8_t* p = directory.data() + at;
        if (std::memcmp(p, kCentralSignature, 4) != 0)
            return std::nullopt;
        const std::size_t nameLength = le16(p + 28), extraLength = le16(p + 30), commentLength = le16(p + 32);
        const std::size_t length = kCentralSize + nameLength + extraLength + commentLength;
        if (directory.size() - at < length)
            return std::nullopt;
        CentralRecord record{le32(p + 42),
                             le32(p + 20),
                             le32(p + 24),
                             le32(p + 16),
                             le16(p + 8),
                             le16(p + 10),
                             std::string(reinterpret_cast<const char*>(p + kCentralSize), nameLength)};
        if (!applyZip64Extra(p + kCentralSize + nameLength, extraLength, record))
            return std::nullopt;
        records.push_back(std::move(record));
        at += length;
    }
    return records;
}

} // namespace

std::optional<CentralDirectory> readCentralDirectory(ArchiveBytes& bytes, std::uint64_t expected) {
    const std::uint64_t size = bytes.size();
    if (size < kEndSize)
        return std::nullopt;
    const std::uint64_t tailStart = size > kEndSize + kLongestComment ? size - kEndSize - kLongestComment : 0;
    std::vector<std::uint8_t> tail(size - tailStart);
    if (!bytes.read(tailStart, tail.data(), tail.size()))
        return std::nullopt;
    for (std::size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
        const std::uint8_t* end = tail.data() + at;
        if (std::memcmp(end, kEndSignature, 4) != 0)
            continue;
        DirectoryPlace place{le16(end + 10), le32(end + 12), le32(end + 16)};
        if (const std::optional<DirectoryPlace> wide = zip64Place(bytes, tailStart + at))
            place = *wide;
        if (place.count != expected)
            continue;
        if (std::optional<std::vector<CentralRecord>> records = readRecords(bytes, place))
            return CentralDirectory{place.offset, std::move(*records)};
    }
    return std::nullopt;
}

} // namespace unzip32
