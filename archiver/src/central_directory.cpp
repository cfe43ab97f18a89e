// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "central_directory.h"

#include "entry_names.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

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
constexpr std::uint16_t kExtendedTimeExtraId = 0x5455;
constexpr std::uint16_t kAesExtraId = 0x9901;
constexpr std::uint16_t kUtf8Flag = 0x0800;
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

    auto key() const { return std::tie(count, size, offset, shortCount); }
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
                         le16(fixed + 12),
                         le16(fixed + 14),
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

void put16(std::uint8_t* p, std::uint64_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}
void put32(std::uint8_t* p, std::uint64_t value) {
    put16(p, value);
    put16(p + 2, value >> 16);
}
void put64(std::uint8_t* p, std::uint64_t value) {
    put32(p, value);
    put32(p + 4, value >> 32);
}

// The extra fields that libzip reads a meaning from; it takes the first of
// each kind and only keeps the others.
bool isReadByLibzip(std::uint16_t id) {
    return id == kZip64ExtraId || id == kUnicodePathExtraId || id == kExtendedTimeExtraId ||
           id == kAesExtraId;
}

// Appends the first field of each kind libzip reads, in their order. A block
// with a field running past it or bytes after its last field is appended
// whole, so that libzip's verdict on it stays what it was.
void appendLeanExtra(const std::uint8_t* extra, std::size_t length, std::vector<std::uint8_t>& out) {
    const std::size_t start = out.size();
    std::vector<std::uint16_t> kept;
    std::size_t at = 0;
    while (length - at >= 4) {
        const std::uint16_t id = le16(extra + at);
        const std::size_t fieldLength = le16(extra + at + 2);
        if (fieldLength > length - at - 4)
            break;
        if (isReadByLibzip(id) && std::find(kept.begin(), kept.end(), id) == kept.end()) {
            kept.push_back(id);
            out.insert(out.end(), extra + at, extra + at + 4 + fieldLength);
        }
        at += 4 + fieldLength;
    }
    if (at != length) {
        out.resize(start);
        out.insert(out.end(), extra, extra + length);
    }
}

// The directory at `place` as libzip is to read it: every record with only
// the extra fields libzip reads a meaning from and without its comment.
// libzip keeps every field and comment of every entry for as long as the
// archive is open (16,383 empty fields to an entry take it a megabyte), and
// the library reads neither. A comment libzip refuses (not UTF-8 in an entry
// marked so) stays, so that it still refuses it. Null when nothing would be
// left out or a record cannot be read: libzip is then shown the directory as
// it stands.
std::optional<std::vector<std::uint8_t>> leanDirectory(ArchiveBytes& bytes, const DirectoryPlace& place) {
    std::vector<std::uint8_t> lean, variable;
    // Reserved whole and filled once: the pages it never reaches cost nothing.
    lean.reserve(place.size);
    const std::uint64_t end = place.offset + place.size;
    for (std::uint64_t at = place.offset; at < end;) {
        std::uint8_t fixed[kCentralSize];
        if (end - at < kCentralSize || !bytes.read(at, fixed, sizeof fixed) ||
            std::memcmp(fixed, kCentralSignature, 4) != 0)
            return std::nullopt;
        const std::size_t nameLength = le16(fixed + 28), extraLength = le16(fixed + 30),
                          commentLength = le16(fixed + 32);
        const std::uint64_t length = kCentralSize + nameLength + extraLength + commentLength;
        const bool utf8 = (le16(fixed + 8) & kUtf8Flag) != 0;
        // The comment is read only where libzip looks at it.
        variable.resize(nameLength + extraLength + (utf8 ? commentLength : 0));
        if (end - at < length || !bytes.read(at + kCentralSize, variable.data(), variable.size()))
            return std::nullopt;
        const std::size_t recordAt = lean.size();
        lean.insert(lean.end(), fixed, fixed + kCentralSize);
        lean.insert(lean.end(), variable.begin(), variable.begin() + nameLength);
        appendLeanExtra(variable.data() + nameLength, extraLength, lean);
        const std::size_t leanExtraLength = lean.size() - recordAt - kCentralSize - nameLength;
        const std::string_view comment(reinterpret_cast<const char*>(variable.data()) + nameLength +
                                           extraLength,
                                       utf8 ? commentLength : 0);
        const bool commentRefused = utf8 && !isValidUtf8(comment);
        if (commentRefused)
            lean.insert(lean.end(), comment.begin(), comment.end());
        put16(lean.data() + recordAt + 30, leanExtraLength);
        put16(lean.data() + recordAt + 32, commentRefused ? commentLength : 0);
        at += length;
    }
    if (lean.size() == place.size)
        return std::nullopt;
    return lean;
}

// What libzip is shown for the end record at `endOffset` (its bytes at
// `end`): the archive up to its directory, the directory made lean, the
// zip64 end record, then the end record alone (with its zip64 locator) behind
// the zeros. The sizes these records give follow the lean directory.
std::optional<ShownArchive> shownWith(ArchiveBytes& bytes, const std::uint8_t* end, std::uint64_t endOffset,
                                      const DirectoryPlace& place, bool zip64) {
    std::uint8_t record[kEndSize] = {};
    std::memcpy(record, end, kEndSize - 2); // the comment's length stays zero
    std::uint8_t locator[kZip64LocatorSize];
    if (zip64 && !bytes.read(endOffset - kZip64LocatorSize, locator, sizeof locator))
        return std::nullopt;
    ShownArchive shown{
        zip64 ? endOffset - kZip64LocatorSize : endOffset, {}, place.offset, place.offset + place.size};
    if (std::optional<std::vector<std::uint8_t>> lean = leanDirectory(bytes, place)) {
        shown.upTo = place.offset;
        shown.tail = std::move(*lean);
        shown.directoryEnd = place.offset + shown.tail.size();
        if (le32(record + 12) == place.size)
            put32(record + 12, shown.tail.size());
        if (zip64) {
            std::uint8_t zip64End[kZip64EndSize];
            if (!bytes.read(place.limit, zip64End, sizeof zip64End))
                return std::nullopt;
            put64(zip64End + 40, shown.tail.size());
            put64(locator + 8, shown.directoryEnd);
            shown.tail.insert(shown.tail.end(), zip64End, zip64End + sizeof zip64End);
        }
    }
    shown.tail.resize(shown.tail.size() + kSearchedEnd, 0);
    if (zip64)
        shown.tail.insert(shown.tail.end(), locator, locator + sizeof locator);
    shown.tail.insert(shown.tail.end(), record, record + sizeof record);
    return shown;
}

// Whether `records` records filling a place's directory make a count libzip
// takes: its own, or, kept in 16 bits, the same modulo 2^16.
bool countFits(const DirectoryPlace& place, std::uint64_t records) {
    return place.shortCount ? records % kShortCountRange == place.count : records == place.count;
}

// For each place, whether the records from its offset fill exactly its size
// in a number its count fits: libzip refuses any other directory, but only
// once it has read every record of it. The places are walked together, from
// the lowest position up, and walks that meet go on as one: however many end
// records name directories over the same records, each record is read once.
// The walks read at most `budget` bytes of records in all.
std::vector<bool> filledExactly(ArchiveBytes& bytes, const std::vector<DirectoryPlace>& places,
                                std::uint64_t budget) {
    std::vector<bool> filled(places.size(), false);
    std::vector<std::uint64_t> starts;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> endingAt;
    std::uint64_t furthest = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i].size == 0) {
            filled[i] = places[i].count == 0;
            continue;
        }
        starts.push_back(places[i].offset);
        endingAt[places[i].offset + places[i].size].push_back(i);
        furthest = std::max(furthest, places[i].offset + places[i].size);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const auto startOf = [&](const DirectoryPlace& place) {
        return static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), place.offset) -
                                        starts.begin());
    };
    // A walk's records from a start are its steps less that start's base.
    struct Walk {
        std::uint64_t steps = 0;
        std::vector<std::size_t> starts;
    };
    std::vector<Walk> walks(starts.size());
    std::vector<std::size_t> walkOf(starts.size());
    std::vector<std::int64_t> base(starts.size(), 0);
    using Position = std::pair<std::uint64_t, std::size_t>; // where a walk stands, the walk
    std::priority_queue<Position, std::vector<Position>, std::greater<>> queue;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        walks[i].starts.push_back(i);
        walkOf[i] = i;
        queue.emplace(starts[i], i);
    }
    const std::uint64_t size = bytes.size();
    while (!queue.empty()) {
        auto [at, w] = queue.top();
        queue.pop();
        while (!queue.empty() && queue.top().first == at) {
            std::size_t gone = queue.top().second;
            queue.pop();
            if (walks[gone].starts.size() > walks[w].starts.size())
                std::swap(gone, w);
            const auto shift = static_cast<std::int64_t>(walks[w].steps - walks[gone].steps);
            for (const std::size_t start : walks[gone].starts) {
                base[start] += shift;
                walkOf[start] = w;
                walks[w].starts.push_back(start);
            }
            walks[gone].starts = {};
        }
        Walk& walk = walks[w];
        if (const auto ending = endingAt.find(at); ending != endingAt.end())
            for (const std::size_t i : ending->second)
                if (const std::size_t start = startOf(places[i]); walkOf[start] == w)
                    filled[i] = countFits(places[i], walk.steps - static_cast<std::uint64_t>(base[start]));
        std::uint8_t fixed[kCentralSize];
        if (at >= furthest || size - at < kCentralSize || !bytes.read(at, fixed, sizeof fixed) ||
            std::memcmp(fixed, kCentralSignature, 4) != 0)
            continue;
        const std::uint64_t length = kCentralSize + le16(fixed + 28) + le16(fixed + 30) + le16(fixed + 32);
        if (length > size - at || length > budget)
            continue;
        budget -= length;
        ++walk.steps;
        queue.emplace(at + length, w);
    }
    return filled;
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
    // Every end record that may name a directory, from the end of the file
    // back; each costs a few bytes until its directory is walked.
    struct Candidate {
        std::size_t at;
        DirectoryPlace place;
        bool zip64;
    };
    std::vector<Candidate> candidates;
    // Many end records may name one place: its signature is read once.
    std::map<std::uint64_t, bool> signatureSeen;
    const auto startsWithRecord = [&](std::uint64_t offset) {
        const auto [known, added] = signatureSeen.try_emplace(offset, false);
        std::uint8_t signature[4];
        if (added)
            known->second = bytes.read(offset, signature, sizeof signature) &&
                            std::memcmp(signature, kCentralSignature, 4) == 0;
        return known->second;
    };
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
        if (place.offset > place.limit || place.size > place.limit - place.offset)
            continue;
        if (place.count > 0 && !startsWithRecord(place.offset))
            continue;
        candidates.push_back({at, place, wide.has_value()});
    }
    std::vector<DirectoryPlace> places;
    for (const Candidate& candidate : candidates)
        places.push_back(candidate.place);
    const std::vector<bool> filled = filledExactly(bytes, places, 2 * size);

    // Places whose directory libzip has read, whatever it made of it: its
    // verdict on them is the same from any end record. Before that, it may
    // refuse one end record and read another that names the same place.
    std::set<DirectoryPlace> read;
    // Held as strings: GCC 12 at -O3 takes the comparison of byte vectors
    // for an overread and refuses to build.
    std::set<std::string> shownBefore;
    // Made lean, read by libzip, read by the library: a directory costs
    // three times its size at most, and whatever libzip refused on sight
    // once more.
    std::uint64_t budget = 4 * size;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto& [at, place, zip64] = candidates[i];
        if (!filled[i] || place.size > budget || read.contains(place))
            continue;
        // What libzip is shown of the end record: its bytes and its locator's.
        std::string shownRecords(reinterpret_cast<const char*>(tail.data() + at), kEndSize - 2);
        if (zip64) {
            shownRecords.resize(shownRecords.size() + kZip64LocatorSize);
            if (!bytes.read(tailStart + at - kZip64LocatorSize, shownRecords.data() + kEndSize - 2,
                            kZip64LocatorSize))
                continue;
        }
        if (!shownBefore.insert(std::move(shownRecords)).second)
            continue;
        budget -= place.size;
        std::optional<ShownArchive> shown = shownWith(bytes, tail.data() + at, tailStart + at, place, zip64);
        if (!shown)
            continue;
        const LibzipOpening opening = open(std::move(*shown));
        if (opening.readDirectory) {
            read.insert(place);
            budget -= std::min(budget, place.size);
        }
        if (!opening.count)
            continue;
        if (!countFits(place, *opening.count))
            continue;
        if (std::optional<std::vector<CentralRecord>> records =
                readRecords(bytes, place, *opening.count, agrees, budget))
            return CentralDirectory{place.offset, std::move(*records)};
    }
    return std::nullopt;
}

std::optional<CentralRecord> readCentralRecord(ArchiveBytes& bytes, std::uint64_t at) {
    std::uint64_t length = 0;
    return recordAt(bytes, at, bytes.size(), length);
}

} // namespace unzip32
