// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "central_directory.h"

#include <cstring>
#include <set>
#include <tuple>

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
// How much of a file's end libzip searches for end records.
constexpr std::size_t kSearchedEnd = kLongestComment + kEndSize + kZip64LocatorSize;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint16_t kUnicodePathExtraId = 0x7075;
// The end record's 16-bit entry count: writers without zip64 store a larger
// count modulo this.
constexpr std::uint64_t kShortCountRange = 0x10000;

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
    // The count is the end record's 16 bits, not zip64's.
    bool shortCount;
    // Where the directory must end: its end record (or zip64 end record).
    std::uint64_t limit;

    auto key() const { return std::tie(count, size, offset); }
    bool operator<(const DirectoryPlace& other) const { return key() < other.key(); }
};

// The zip64 record that the locator just before the end record points to.
std::optional<DirectoryPlace> zip64Place(ArchiveBytes& bytes, std::uint64_t endOffset) {
    std::uint8_t locator[kZip64LocatorSize];
    if (endOffset < kZip64LocatorSize ||
        !bytes.read(endOffset - kZip64LocatorSize, locator, sizeof locator) ||
        std::memcmp(locator, kZip64LocatorSignature, 4) != 0)
        return std::nullopt;
    std::uint8_t end[kZip64EndSize];
    const std::uint64_t at = le64(locator + 8);
    if (!bytes.read(at, end, sizeof end) || std::memcmp(end, kZip64EndSignature, 4) != 0)
        return std::nullopt;
    return DirectoryPlace{le64(end + 32), le64(end + 40), le64(end + 48), false, at};
}

// The sizes and offset that stand as 0xFFFFFFFF in the record, from its zip64
// extra field, in the order the format gives them; and the Unicode Path
// field's name.
bool applyExtraFields(const std::uint8_t* extra, std::size_t length, CentralRecord& record) {
    std::uint64_t* fields[] = {&record.size, &record.compressedSize, &record.localOffset};
    bool zip64Seen = false;
    while (length >= 4) {
        const std::uint16_t id = le16(extra);
        const std::size_t fieldLength = le16(extra + 2);
        if (fieldLength > length - 4)
            return false;
        if (id == kZip64ExtraId && !zip64Seen) {
            zip64Seen = true;
            std::size_t at = 0;
            for (std::uint64_t* field : fields) {
                if (*field != 0xFFFFFFFF)
                    continue;
                if (at + 8 > fieldLength)
                    return false;
                *field = le64(extra + 4 + at);
                at += 8;
            }
        } else if (id == kUnicodePathExtraId && fieldLength > 5 && !record.unicodeName) {
            record.unicodeName.emplace(reinterpret_cast<const char*>(extra + 9), fieldLength - 5);
        }
        extra += 4 + fieldLength;
        length -= 4 + fieldLength;
    }
    return true;
}

// The record at `at`, never reading past `end`; its length through `length`.
std::optional<CentralRecord> recordAt(ArchiveBytes& bytes, std::uint64_t at, std::uint64_t end,
                                      std::uint64_t& length) {
    std::uint8_t fixed[kCentralSize];
    if (at > end || end - at < kCentralSize || !bytes.read(at, fixed, sizeof fixed) ||
        std::memcmp(fixed, kCentralSignature, 4) != 0)
        return std::nullopt;
    const std::size_t nameLength = le16(fixed + 28), extraLength = le16(fixed + 30),
                      commentLength = le16(fixed + 32);
    length = kCentralSize + nameLength + extraLength + commentLength;
    if (end - at < length)
        return std::nullopt;
    CentralRecord record{le32(fixed + 42),
                         le32(fixed + 20),
                         le32(fixed + 24),
                         le32(fixed + 16),
                         le16(fixed + 8),
                         le16(fixed + 10),
                         std::string(nameLength, '\0'),
                         std::nullopt,
                         at};
    std::vector<std::uint8_t> extra(extraLength);
    if (!bytes.read(at + kCentralSize, record.rawName.data(), nameLength) ||
        !bytes.read(at + kCentralSize + nameLength, extra.data(), extraLength) ||
        !applyExtraFields(extra.data(), extraLength, record))
        return std::nullopt;
    return record;
}

// The place's records, each of which libzip must have read as its entry of
// the same index; `budget` is what may still be read.
std::optional<std::vector<CentralRecord>> readRecords(ArchiveBytes& bytes, const DirectoryPlace& place,
                                                      std::uint64_t expected, const LibzipAgrees& agrees,
                                                      std::uint64_t& budget) {
    // Each record takes at least its fixed part, so the count is bounded by
    // the directory's size before anything is reserved for it.
    if (expected > place.size / kCentralSize)
        return std::nullopt;
    std::vector<CentralRecord> records;
    records.reserve(expected);
    const std::uint64_t end = place.offset + place.size;
    std::uint64_t at = place.offset;
    for (std::uint64_t i = 0; i < expected; ++i) {
        std::uint64_t length = 0;
        std::optional<CentralRecord> record = recordAt(bytes, at, end, length);
        if (!record || length > budget || !agrees(i, *record))
            return std::nullopt;
        budget -= length;
        records.push_back(std::move(*record));
        at += length;
    }
    // A count kept modulo 2^16 is taken for the whole only when the records
    // fill the directory exactly.
    if (place.shortCount && expected >= kShortCountRange && at != end)
        return std::nullopt;
    return records;
}

// The archive up to the end record at `endOffset` (and its zip64 locator),
// then that record alone.
std::optional<ShownArchive> shownWith(ArchiveBytes& bytes, const std::uint8_t* end, std::uint64_t endOffset,
                                      bool zip64) {
    const std::uint64_t upTo = zip64 ? endOffset - kZip64LocatorSize : endOffset;
    std::vector<std::uint8_t> tail(kSearchedEnd + (endOffset - upTo) + kEndSize, 0);
    std::uint8_t* record = tail.data() + tail.size() - kEndSize;
    if (zip64 && !bytes.read(upTo, record - kZip64LocatorSize, kZip64LocatorSize))
        return std::nullopt;
    std::memcpy(record, end, kEndSize - 2); // the comment's length stays zero
    return ShownArchive{upTo, std::move(tail)};
}

} // namespace

std::optional<CentralDirectory> readCentralDirectory(ArchiveBytes& bytes, const OpenInLibzip& open,
                                                     const LibzipAgrees& agrees) {
    const std::uint64_t size = bytes.size();
    if (size < kEndSize)
        return std::nullopt;
    const std::uint64_t tailStart = size > kEndSize + kLongestComment ? size - kEndSize - kLongestComment : 0;
    std::vector<std::uint8_t> tail(size - tailStart);
    if (!bytes.read(tailStart, tail.data(), tail.size()))
        return std::nullopt;
    std::set<DirectoryPlace> tried;
    std::uint64_t budget = 3 * size;
    for (std::size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
        const std::uint8_t* end = tail.data() + at;
        if (std::memcmp(end, kEndSignature, 4) != 0)
            continue;
        const std::uint64_t endOffset = tailStart + at;
        // libzip refuses an end record whose comment runs past the file; it
        // is shown the record without its comment, so that rule is kept here.
        if (le16(end + 20) > size - endOffset - kEndSize)
            continue;
        DirectoryPlace place{le16(end + 10), le32(end + 12), le32(end + 16), true, endOffset};
        const std::optional<DirectoryPlace> wide = zip64Place(bytes, endOffset);
        if (wide)
            place = *wide;
        // libzip reads no directory that runs into its own end record.
        if (place.offset > place.limit || place.size > place.limit - place.offset || place.size > budget ||
            !tried.insert(place).second)
            continue;
        std::uint8_t signature[4];
        if (place.count > 0 && (!bytes.read(place.offset, signature, sizeof signature) ||
                                std::memcmp(signature, kCentralSignature, 4) != 0))
            continue;
        std::optional<ShownArchive> shown = shownWith(bytes, end, endOffset, wide.has_value());
        if (!shown)
            continue;
        // libzip reads the whole directory as it opens the archive.
        budget -= place.size;
        const std::optional<std::uint64_t> expected = open(std::move(*shown));
        if (!expected)
            continue;
        const bool countFits =
            place.shortCount ? place.count == *expected % kShortCountRange : place.count == *expected;
        if (!countFits)
            continue;
        if (std::optional<std::vector<CentralRecord>> records =
                readRecords(bytes, place, *expected, agrees, budget))
            return CentralDirectory{place.offset, std::move(*records)};
    }
    return std::nullopt;
}

std::optional<CentralRecord> readCentralRecord(ArchiveBytes& bytes, std::uint64_t at) {
    std::uint64_t length = 0;
    return recordAt(bytes, at, bytes.size(), length);
}

} // namespace unzip32
