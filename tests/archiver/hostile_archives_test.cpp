// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "extract.h"
#include "open_archive.h"
#include "unzip32.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace ostrilo {
namespace {

using test::quoted;
using test::unzip;

// Bytes this process has read through system calls so far.
long long bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

class HostileArchiveTest : public testing::Test {
protected:
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    test::Answer extract(const QString& archive, const QByteArray& entry) {
        return unzip("-x -j " + quoted(archive) + " " + quoted(path("out") + "/") + " " + entry);
    }

    QTemporaryDir dir;
};

TEST_F(HostileArchiveTest, ChecksReadTheCentralDirectoryLibzipReadsOrRefuse) {
    // libzip takes the first directory, whose b.pac stands on a.pac's local
    // header. The second one's end record claims a directory running past
    // it; there b.pac stands on its own header, with a.pac's CRC and sizes.
    const QByteArray a(73, 'A'), b(73, 'B');
    const QByteArray entries = test::localEntry("a.pac", a) + test::localEntry("b.pac", b);
    const auto bAt = static_cast<quint32>(entries.size() / 2);
    const QByteArray first = test::centralRecord("b.pac", a, 0);
    const QByteArray second = test::centralRecord("b.pac", a, bAt);
    const auto secondAt = static_cast<quint32>(entries.size() + first.size() + 22);
    const QByteArray tail = second + test::endRecord(1, static_cast<quint32>(second.size() + 22), secondAt);
    const QByteArray bytes =
        entries + first +
        test::endRecord(1, static_cast<quint32>(first.size()), static_cast<quint32>(entries.size()),
                        static_cast<quint16>(tail.size())) +
        tail;
    ASSERT_EQ(bytes.size(), 362);
    const QString archive = path("two.zip");
    test::writeBytes(archive, bytes);

    EXPECT_EQ(UnZipCheckArchive(quoted(archive).constData(), 1), 0);
    EXPECT_EQ(extract(archive, "b.pac").code, UNZIP32_ERROR_ARCHIVE);
    EXPECT_EQ(unzip("-n " + quoted(archive) + " b.pac").code, UNZIP32_ERROR_ARCHIVE);
    EXPECT_FALSE(QFile::exists(path("out/b.pac")));
}

TEST_F(HostileArchiveTest, ArchiveRewrittenInPlaceWithItsTimePutBackIsCheckedAgain) {
    const QString archive = path("dog.zip");
    test::writeZip(archive, {{"dog.pac", "good dog", false}});
    ASSERT_NE(UnZipCheckArchive(quoted(archive).constData(), 1), 0);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(archive), &before), 0);

    // The same file and size, with a local name the check refuses, its
    // modification time put back as `touch -r` does.
    QByteArray bytes = test::readBytes(archive);
    bytes.replace(bytes.indexOf("dog.pac"), 7, "dog.pax");
    test::writeBytes(archive, bytes);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(archive), times, 0), 0);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(archive), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);

    EXPECT_EQ(extract(archive, "dog.pac").code, UNZIP32_ERROR_ARCHIVE);
    EXPECT_FALSE(QFile::exists(path("out/dog.pac")));
    EXPECT_EQ(UnZipCheckArchive(quoted(archive).constData(), 1), 0);
}

QByteArray littleEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// File times move in clock ticks, so a rewrite can keep even the change
// time: here the bytes change under an archive already checked.
TEST_F(HostileArchiveTest, ExtractionReadsAgainWhatTheCheckSaw) {
    test::writeZip(path("dog.zip"), {{"dog.pac", "good dog", false}, {"cat.pac", "cat", false}});
    const QByteArray original = test::readBytes(path("dog.zip"));
    QByteArray badLocalName = original;
    badLocalName.replace(badLocalName.indexOf("dog.pac"), 7, "dog.pax");
    // Both CRCs follow the new data, as a forger writes them.
    QByteArray forged = original;
    forged.replace("good dog", "evil dog");
    forged.replace(littleEndian32(test::crcOf("good dog")), littleEndian32(test::crcOf("evil dog")));
    const struct {
        const char* what;
        QByteArray changed;
    } table[] = {
        {"a local name the check refuses", badLocalName},
        {"other data under a forged CRC", forged},
    };
    const std::string out = (path("out") + "/").toStdString();
    for (const auto& c : table) {
        std::vector<std::uint8_t> bytes(original.begin(), original.end());
        auto archive = unzip32::OpenArchive::open(std::make_unique<unzip32::ArchiveBytes>(std::span(bytes)));
        ASSERT_TRUE(archive && archive->consistent()) << c.what;
        ASSERT_EQ(c.changed.size(), original.size());
        std::copy(c.changed.begin(), c.changed.end(), bytes.begin());
        // Naming writes nothing and is not asked again: a file on disk that
        // changes shows in its times, which every call compares first.
        EXPECT_EQ(unzip32::extractEntry(*archive, out, "dog.pac").code, UNZIP32_ERROR_ARCHIVE) << c.what;
        EXPECT_EQ(unzip32::extractEntry(*archive, out, "cat.pac").code, UNZIP32_OK) << c.what;
        EXPECT_FALSE(QFile::exists(path("out/dog.pac"))) << c.what;
    }
}

TEST_F(HostileArchiveTest, EndRecordsInTheCommentCostNoMoreThanTheirOwnBytes) {
    // Thousands of end records in the comment, each counting one entry in a
    // directory that starts at the archive's first byte and runs up to it.
    const QByteArray data(256 * 1024, 'd');
    const QByteArray entry = test::localEntry("big.pac", data);
    const QByteArray record = test::centralRecord("big.pac", data, 0);
    const qsizetype commentAt = entry.size() + record.size() + 22;
    QByteArray comment;
    while (comment.size() + 22 <= 0xFFFF)
        comment += test::endRecord(1, static_cast<quint32>(commentAt + comment.size()), 0);
    const QByteArray bytes =
        entry + record +
        test::endRecord(1, static_cast<quint32>(record.size()), static_cast<quint32>(entry.size()),
                        static_cast<quint16>(comment.size())) +
        comment;
    const QString archive = path("ends.zip");
    test::writeBytes(archive, bytes);

    const long long before = bytesReadSoFar();
    ASSERT_GE(before, 0);
    EXPECT_NE(UnZipCheckArchive(quoted(archive).constData(), 1), 0);
    EXPECT_EQ(unzip("-n " + quoted(archive) + " big.pac").text, "big.pac\n");
    EXPECT_LT(bytesReadSoFar() - before, 4 * bytes.size());
}

TEST_F(HostileArchiveTest, EndRecordsInTheCommentNamingTheRealDirectoryAreReadOnce) {
    // Every one of thousands of end records names the one real directory:
    // libzip, finding several, would check every local header once for each.
    constexpr int kEntries = 300;
    QByteArray entries, directory;
    for (int i = 0; i < kEntries; ++i) {
        const QByteArray name = "e" + QByteArray::number(i) + ".pac";
        const QByteArray data(2000, static_cast<char>('a' + i % 26));
        directory += test::centralRecord(name, data, static_cast<quint32>(entries.size()));
        entries += test::localEntry(name, data);
    }
    const QByteArray end = test::endRecord(kEntries, static_cast<quint32>(directory.size()),
                                           static_cast<quint32>(entries.size()));
    QByteArray comment;
    while (comment.size() + 22 <= 0xFFFF)
        comment += end;
    const QByteArray bytes =
        entries + directory +
        test::endRecord(kEntries, static_cast<quint32>(directory.size()),
                        static_cast<quint32>(entries.size()), static_cast<quint16>(comment.size())) +
        comment;
    const QString archive = path("ends.zip");
    test::writeBytes(archive, bytes);

    const long long before = bytesReadSoFar();
    ASSERT_GE(before, 0);
    EXPECT_NE(UnZipCheckArchive(quoted(archive).constData(), 1), 0);
    EXPECT_EQ(unzip("-l " + quoted(archive)).text.count('\n'), kEntries + 4);
    EXPECT_EQ(extract(archive, "e299.pac").code, UNZIP32_OK);
    EXPECT_LT(bytesReadSoFar() - before, 4 * bytes.size());
    EXPECT_EQ(test::readBytes(path("out/e299.pac")), QByteArray(2000, 'a' + 299 % 26));
}

TEST_F(HostileArchiveTest, CountStoredModuloSixteenBitsIsTakenFromAConsistentDirectory) {
    constexpr int kEntries = 70000;
    QByteArray entries, directory;
    for (int i = 0; i < kEntries; ++i) {
        const QByteArray name = "e" + QByteArray::number(i).rightJustified(5, '0') + ".pac";
        const QByteArray data = QByteArray::number(i);
        directory += test::centralRecord(name, data, static_cast<quint32>(entries.size()));
        entries += test::localEntry(name, data);
    }
    const QString archive = path("many.zip");
    test::writeBytes(archive, entries + directory +
                                  test::endRecord(kEntries % 0x10000, static_cast<quint32>(directory.size()),
                                                  static_cast<quint32>(entries.size())));
    EXPECT_NE(UnZipCheckArchive(quoted(archive).constData(), 1), 0);
    const test::Answer listing = unzip("-l " + quoted(archive), 8 << 20);
    ASSERT_EQ(listing.code, UNZIP32_OK);
    EXPECT_EQ(listing.text.count('\n'), kEntries + 4);
    EXPECT_EQ(extract(archive, "e69999.pac").code, UNZIP32_OK);
    EXPECT_EQ(test::readBytes(path("out/e69999.pac")), "69999");
}

// `record` (a central record as test::centralRecord makes it) with its flags,
// extra field block and comment.
QByteArray withExtraAndComment(QByteArray record, const QByteArray& extra, const QByteArray& comment,
                               quint16 flags = 0) {
    qToLittleEndian<quint16>(flags, record.data() + 8);
    qToLittleEndian<quint16>(static_cast<quint16>(extra.size()), record.data() + 30);
    qToLittleEndian<quint16>(static_cast<quint16>(comment.size()), record.data() + 32);
    return record + extra + comment;
}

QByteArray extraField(quint16 id, const QByteArray& data) {
    QByteArray field(4, '\0');
    qToLittleEndian<quint16>(id, field.data());
    qToLittleEndian<quint16>(static_cast<quint16>(data.size()), field.data() + 2);
    return field + data;
}

// An Info-ZIP Unicode Path field naming the entry whose raw name is `raw`.
QByteArray unicodePathField(const QByteArray& raw, const QByteArray& name) {
    QByteArray data(5, '\0');
    data[0] = 1;
    qToLittleEndian<quint32>(test::crcOf(raw), data.data() + 1);
    return extraField(0x7075, data + name);
}

std::vector<std::uint8_t> vectorOf(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

// One-entry archives whose central record carries `extra` and `comment`.
QByteArray oneRecordArchive(const QByteArray& name, const QByteArray& data, const QByteArray& extra,
                            const QByteArray& comment, quint16 flags = 0) {
    const QByteArray entry = test::localEntry(name, data);
    const QByteArray record = withExtraAndComment(test::centralRecord(name, data, 0), extra, comment, flags);
    return entry + record +
           test::endRecord(1, static_cast<quint32>(record.size()), static_cast<quint32>(entry.size()));
}

TEST_F(HostileArchiveTest, FieldsAndCommentsNobodyReadsAreNotKeptByLibzip) {
    // libzip keeps every extra field and comment of every entry while the
    // archive is open: 16,383 empty fields to an entry cost it a megabyte.
    QByteArray empties;
    for (int i = 0; i < 5000; ++i)
        empties += extraField(0xCAFE, {});
    const QByteArray raw = "\x83\x4c.pac";
    const QByteArray bytes = oneRecordArchive(
        raw, "kitten", empties + unicodePathField(raw, "キ.pac") + empties, QByteArray(0xFFFF, 'c'));
    std::vector<std::uint8_t> memory = vectorOf(bytes);
    auto archive = unzip32::OpenArchive::open(std::make_unique<unzip32::ArchiveBytes>(std::span(memory)));
    ASSERT_TRUE(archive && archive->consistent());
    EXPECT_EQ(zip_file_extra_fields_count(archive->zip(), 0, ZIP_FL_CENTRAL), 0);
    zip_uint32_t commentLength = 1;
    zip_file_get_comment(archive->zip(), 0, &commentLength, ZIP_FL_ENC_RAW);
    EXPECT_EQ(commentLength, 0u);

    // What libzip reads in the fields is still read: the Unicode Path's name.
    const QString path = this->path("fields.zip");
    test::writeBytes(path, bytes);
    EXPECT_EQ(extract(path, "キ.pac").text, "キ.pac\n");
    EXPECT_EQ(test::readBytes(this->path("out/キ.pac")), "kitten");
}

TEST_F(HostileArchiveTest, RecordsLibzipRefusesAreStillRefusedWithoutTheirIdleFields) {
    const struct {
        const char* what;
        QByteArray extra;
        QByteArray comment;
        quint16 flags;
    } table[] = {
        {"a comment not UTF-8 in an entry marked UTF-8", extraField(0xCAFE, "xyz"), "\xff\xfe comment",
         0x0800},
        {"bytes after the last extra field", extraField(0xCAFE, "xyz") + "\x01\x02", "comment", 0},
        {"an extra field running past its block", extraField(0xCAFE, "xyz").chopped(1), "comment", 0},
    };
    for (const auto& c : table) {
        const QString path = this->path("refused.zip");
        test::writeBytes(path, oneRecordArchive("dog.pac", "good dog", c.extra, c.comment, c.flags));
        EXPECT_EQ(UnZipCheckArchive(quoted(path).constData(), 1), 0) << c.what;
        EXPECT_EQ(unzip("-l " + quoted(path)).code, UNZIP32_ERROR_ARCHIVE) << c.what;
    }
}

// Entries under long names and no data, so that the central directory is
// most of the archive.
struct LongNamedEntries {
    QByteArray entries, directory;
    int count = 0;
    explicit LongNamedEntries(int n) : count(n) {
        for (int i = 0; i < n; ++i) {
            const QByteArray name =
                "entry-with-a-rather-long-name-" + QByteArray::number(i).rightJustified(6, '0') + ".pac";
            directory += test::centralRecord(name, {}, static_cast<quint32>(entries.size()));
            entries += test::localEntry(name, {});
        }
    }
    QByteArray endRecord(int count, quint16 commentLength = 0) const {
        return test::endRecord(static_cast<quint16>(count), static_cast<quint32>(directory.size()),
                               static_cast<quint32>(entries.size()), commentLength);
    }
};

TEST_F(HostileArchiveTest, EndRecordsFloodingTheCommentDoNotHideTheRealOne) {
    const LongNamedEntries archive(2000);
    // Pairs of a zip64 locator naming no zip64 end record and an end record
    // naming the real directory with one entry more than the pair before:
    // libzip refuses each, but only once it has read the whole directory.
    QByteArray flood;
    for (int i = 1; flood.size() + 42 <= 0xFFFF; ++i)
        flood += QByteArray("PK\x06\x07", 4) + QByteArray(16, '\0') + archive.endRecord(archive.count + i);
    // The real place under a disk number: libzip refuses it on sight.
    QByteArray otherDisk = archive.endRecord(archive.count);
    otherDisk[4] = 1;
    const QByteArray start = archive.entries + archive.directory;
    const struct {
        const char* what;
        QByteArray bytes;
        bool accepted;
    } table[] = {
        {"a flood after the real end record",
         start + archive.endRecord(archive.count, static_cast<quint16>(flood.size())) + flood, true},
        {"the flood alone", start + flood, false},
        {"the real place on another disk after the real end record",
         start + archive.endRecord(archive.count, 22) + otherDisk, true},
    };
    for (const auto& c : table) {
        const QString path = this->path("flood.zip");
        test::writeBytes(path, c.bytes);
        const long long before = bytesReadSoFar();
        ASSERT_GE(before, 0);
        EXPECT_EQ(UnZipCheckArchive(quoted(path).constData(), 1), c.accepted ? 1 : 0) << c.what;
        EXPECT_LT(bytesReadSoFar() - before, 4 * c.bytes.size()) << c.what;
        const test::Answer listing = unzip("-l " + quoted(path));
        EXPECT_EQ(listing.code, c.accepted ? UNZIP32_OK : UNZIP32_ERROR_ARCHIVE) << c.what;
        if (c.accepted) {
            EXPECT_EQ(listing.text.count('\n'), archive.count + 4) << c.what;
        }
    }
}

} // namespace
} // namespace ostrilo
