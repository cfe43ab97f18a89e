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
        EXPECT_EQ(unzip32::nameToBeWritten(*archive, "dog.pac").code, UNZIP32_ERROR_ARCHIVE) << c.what;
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

} // namespace
} // namespace ostrilo
