// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "unzip32.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

namespace ostrilo {
namespace {

using test::Answer;
using test::FixtureEntry;
using test::quoted;
using test::unzip;

// The names of a listing's entry lines, as our own listing format puts them.
QByteArrayList listedNames(const QByteArray& listing) {
    QByteArrayList lines = listing.split('\n');
    // split returns at least one piece even for empty text, so there is a last element to remove
    // when a listing failed.
    lines.removeLast(); // after the final line end
    QByteArrayList names;
    // Two header lines and two footer lines are skipped: with three entries there are seven lines,
    // and i runs over 2, 3 and 4. The name ends at the first space, which works because the
    // listing shows spaces in names as underscores.
    for (qsizetype i = 2; i + 2 < lines.size(); ++i)
        names.append(lines[i].split(' ').front());
    return names;
}

// Each test gets a fixture of its own with a fresh temporary folder, so archives and extracted
// files of one test do not meet those of another. The folder goes away with the fixture.
class Unzip32Test : public testing::Test {
protected:
    QString path(const QString& name) const { return dir.path() + "/" + name; }

    // secret.zip, holding secret.pac under a password, as Info-ZIP writes it.
    QString encryptedZip() const {
        test::writeBytes(path("secret.pac"), "top secret");
        QProcess zip;
        // Run from inside the folder, zip is given the bare file name and stores it so, without
        // the path of the temporary folder.
        zip.setWorkingDirectory(dir.path());
        zip.start("zip", {"-q", "-P", "password", "secret.zip", "secret.pac"});
        EXPECT_TRUE(zip.waitForFinished(60000));
        EXPECT_EQ(zip.exitCode(), 0);
        return path("secret.zip");
    }
    // A test that needs several archives at once must name them apart, since the default name is
    // the same for each call.
    QString zipOf(const std::vector<FixtureEntry>& entries, const QString& name = "a.zip") {
        test::writeZip(path(name), entries);
        return path(name);
    }
    // The entry goes in unquoted, so a caller passes a name as the listing shows it, without
    // spaces. The slash added to the destination marks it as a folder.
    Answer extract(const QString& archive, const QByteArray& entry, const QString& destination) {
        return unzip("-x -j " + quoted(archive) + " " + quoted(destination + "/") + " " + entry);
    }

    QTemporaryDir dir;
};

TEST_F(Unzip32Test, ListsFileEntriesInArchiveOrderWithTheirSizes) {
    const QByteArray big(200000, 'x');
    // Seven entries go in and four are expected back: the folder, the symbolic link (mode 0120777)
    // and the FIFO (mode 0010644) are not files to list. The names also show a space turned into
    // an underscore and Japanese text left as it is.
    const QString archive = zipOf({
        {"dog.pac", "hello", false},
        {"sub/", ""},
        {"sub/room.pac", big, true},
        {"my snack.pac", "abc"},
        {"link.pac", "/etc/passwd", false, 0120777},
        {"fifo.pac", "", false, 0010644},
        {"日本語.pxr", "guest"},
    });
    const Answer listing = unzip("-l " + quoted(archive));
    ASSERT_EQ(listing.code, UNZIP32_OK);
    EXPECT_EQ(listedNames(listing.text),
              QByteArrayList({"dog.pac", "sub/room.pac", "my_snack.pac", "日本語.pxr"}));
    // The line end in front ties the match to the start of a line, and the space after the size
    // keeps a longer number from matching.
    EXPECT_TRUE(listing.text.contains("\nsub/room.pac 200000 ")) << listing.text.toStdString();
    // The last word is the CRC-32 of the entry's bytes, as its directory
    // record gives it.
    const QByteArray dog = listing.text.mid(listing.text.indexOf("\ndog.pac 5 ") + 1);
    EXPECT_TRUE(dog.startsWith("dog.pac 5 ") && dog.left(dog.indexOf('\n')).endsWith(" 3610a686"))
        << listing.text.toStdString();
}

// Each line's date and time are the entry's local time to the minute, the
// CRC-32 eight hexadecimal digits.
TEST_F(Unzip32Test, ListingLinesCarryTheLocalTimeAndTheWholeCrc) {
    // Built as local time and handed over as seconds since the epoch, so the expected text holds
    // in whatever zone the test runs. The 30 seconds are there to be dropped: 07:05:30 is listed
    // as 07:05.
    const QDateTime when(QDate(2026, 3, 9), QTime(7, 5, 30));
    const QString archive = zipOf({{"c.pac", "c", true, std::nullopt, false, when.toSecsSinceEpoch()}});
    const Answer listing = unzip("-l " + quoted(archive));
    ASSERT_EQ(listing.code, UNZIP32_OK);
    EXPECT_TRUE(listing.text.contains("\nc.pac 1 2026-03-09 07:05 06b9df6f\n")) << listing.text.toStdString();
}

TEST_F(Unzip32Test, NamesWithoutTheUtf8FlagAreDecodedFromCodePage932) {
    // 表 and ソ end in the byte of the backslash.
    const QByteArray hyou("\x95\x5c", 2), so("\x83\x5c", 2);
    const QString archive = zipOf({
        {hyou + so + ".pac", "snack", true, std::nullopt, true},
        {"dir\\" + so + ".pac", "room", true, std::nullopt, true},
        {"plain.pac", "x", true, std::nullopt, true},
    });
    const Answer listing = unzip("-l " + quoted(archive));
    ASSERT_EQ(listing.code, UNZIP32_OK);
    // The second byte of 表 and ソ must be read as part of the character, while the backslash after
    // dir is a real one and stays in the listed name.
    EXPECT_EQ(listedNames(listing.text), QByteArrayList({"表ソ.pac", "dir\\ソ.pac", "plain.pac"}));

    // Had the bytes been split at 0x5C before decoding, 表ソ.pac would lose its front as if that
    // were a folder. Extraction must cut the second name alone, at its real backslash, leaving
    // ソ.pac.
    const QString out = path("out");
    EXPECT_EQ(extract(archive, "表ソ.pac", out).code, UNZIP32_OK);
    EXPECT_EQ(extract(archive, "dir\\ソ.pac", out).code, UNZIP32_OK);
    EXPECT_EQ(test::filesBelow(out), QStringList({"ソ.pac", "表ソ.pac"}));
    EXPECT_EQ(test::readBytes(out + "/ソ.pac"), "room");
}

TEST_F(Unzip32Test, EntriesThatWouldShareAListedNameAreToldApart) {
    struct Case {
        const char* what;
        QByteArrayList entries; // raw names, in archive order
        QByteArrayList listed;  // what the listing shows for each
    };
    // The first entry to claim a name keeps it, and later ones get the lowest free number from 2
    // up, passing over names other entries hold. In the three-way case x_y~2.pac belongs to the
    // fourth entry, so the second becomes x_y~3.pac and the third x_y~4.pac. File names are
    // compared without their folders, because extraction drops these and the files would otherwise
    // land on each other.
    const Case table[] = {
        {"space and underscore", {"my dog.pac", "my_dog.pac"}, {"my_dog.pac", "my_dog~2.pac"}},
        {"only a tab apart", {"a\tb.pac", "a b.pac"}, {"a_b.pac", "a_b~2.pac"}},
        {"three ways, one suffix already taken",
         {"x y.pac", "x\ty.pac", "x_y.pac", "x_y~2.pac"},
         {"x_y.pac", "x_y~3.pac", "x_y~4.pac", "x_y~2.pac"}},
        {"the same name twice", {"dup.pac", "dup.pac"}, {"dup.pac", "dup~2.pac"}},
        {"no extension, in a folder", {"sub/read me", "sub/read_me"}, {"sub/read_me", "sub/read_me~2"}},
        {"one file name in two folders", {"x/s.pac", "y/s.pac"}, {"x/s.pac", "y/s~2.pac"}},
        {"a folder's file beside the same name at the top", {"s.pac", "x/s.pac"}, {"s.pac", "x/s~2.pac"}},
        {"the file name a suffix would make is another entry's",
         {"a/s.pac", "s~2.pac", "b/s.pac", "c\\s.pac"},
         {"a/s.pac", "s~2.pac", "b/s~3.pac", "c\\s~4.pac"}},
    };
    int n = 0;
    for (const Case& c : table) {
        // Python writes a name given twice, which libzip refuses to.
        QString script = "import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], 'w') as z:\n";
        // Each body tells which entry it came from: entry 0 is 1000 times the digit 0, entry 2 is
        // 3000 times the digit 2. Names travel as hexadecimal so that tabs, backslashes and quotes
        // need no escaping in the script.
        for (qsizetype i = 0; i < c.entries.size(); ++i)
            script += QStringLiteral("    z.writestr(bytes.fromhex('%1').decode(), b'%2' * %3)\n")
                          .arg(QString::fromLatin1(c.entries[i].toHex()))
                          .arg(i)
                          .arg(1000 * (i + 1));
        const QString archive = path(QStringLiteral("names%1.zip").arg(n++));
        test::runPython(script, archive);
        ASSERT_EQ(listedNames(unzip("-l " + quoted(archive)).text), c.listed) << c.what;
        const QString out = path("out");
        for (qsizetype i = 0; i < c.listed.size(); ++i) {
            // Without this, a file left by the entry before could pass for the one asked for now.
            QDir(out).removeRecursively();
            const Answer answer = extract(archive, c.listed[i], out);
            ASSERT_EQ(answer.code, UNZIP32_OK) << c.what << " " << c.listed[i].toStdString();
            // lastIndexOf gives -1 where a separator is missing, so a name without a folder starts
            // at 0 and is kept whole; otherwise the later of the two separators counts.
            const QByteArray fileName =
                c.listed[i].mid(std::max(c.listed[i].lastIndexOf('/'), c.listed[i].lastIndexOf('\\')) + 1);
            EXPECT_EQ(answer.text, fileName + "\n") << c.what;
            EXPECT_EQ(unzip("-n " + quoted(archive) + " " + c.listed[i]).text, answer.text) << c.what;
            EXPECT_EQ(test::readBytes(out + "/" + QString::fromUtf8(fileName)),
                      QByteArray::number(i).repeated(1000 * (i + 1)))
                << c.what << " " << c.listed[i].toStdString();
        }
    }
}

TEST_F(Unzip32Test, ChangedOrReplacedArchiveIsReadAfresh) {
    const QString archive = zipOf({{"dog.pac", "first dog"}});
    const QString out = path("out");
    // The archive is checked and extracted once before any change, so that whatever the library
    // may keep from a first reading is there to be wrongly reused.
    ASSERT_NE(UnZipCheckArchive(quoted(archive).constData(), 1), 0);
    ASSERT_EQ(extract(archive, "dog.pac", out).code, UNZIP32_OK);
    ASSERT_EQ(test::readBytes(out + "/dog.pac"), "first dog");

    const struct {
        const char* how;
        std::function<void()> change;
        QByteArray listed;
        QByteArray dog;
    } table[] = {
        // A new file renamed over the old one, of the same size and time:
        // only its inode tells it apart.
        {"replaced, same size and time",
         [&] {
             const QFileInfo before(archive);
             zipOf({{"dog.pac", "other dog"}}, "new.zip");
             // Both bodies are nine bytes long, but their compressed sizes could still differ, so
             // the equality this row rests on is asserted. A failed ASSERT in here leaves just the
             // lambda, not the test.
             ASSERT_EQ(QFileInfo(path("new.zip")).size(), before.size());
             QFile file(path("new.zip"));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(before.lastModified(), QFileDevice::FileModificationTime));
             file.close();
             // The rename puts another inode under the archive's path. Writing the bytes into the
             // existing file would keep the old one and test something else.
             ASSERT_EQ(::rename(QFile::encodeName(path("new.zip")), QFile::encodeName(archive)), 0);
         },
         "dog.pac", "other dog"},
        {"rewritten in place",
         [&] {
             test::writeBytes(
                 archive, test::readBytes(zipOf({{"cat.pac", "cat"}, {"dog.pac", "third dog!"}}, "x.zip")));
         },
         "cat.pac", "third dog!"},
        {"removed", [&] { QFile::remove(archive); }, "", ""},
    };
    // The rows build on each other: each change starts from the archive the row before left, so
    // the one that removes it has to come last.
    for (const auto& c : table) {
        c.change();
        const Answer listing = unzip("-l " + quoted(archive));
        // value(0) gives an empty name when nothing was listed, which is what the removed archive
        // expects.
        EXPECT_EQ(listedNames(listing.text).value(0), c.listed) << c.how;
        // The copy extracted earlier has to go, or a failed extraction would leave the old dog to
        // be read below.
        QFile::remove(out + "/dog.pac");
        const int code = extract(archive, "dog.pac", out).code;
        EXPECT_EQ(code == UNZIP32_OK, !c.dog.isEmpty()) << c.how;
        EXPECT_EQ(test::readBytes(out + "/dog.pac"), c.dog) << c.how;
        EXPECT_EQ(UnZipCheckArchive(quoted(archive).constData(), 1) != 0, !c.dog.isEmpty()) << c.how;
    }
}

// Opens the writing end of a FIFO every two seconds for as long as it lives,
// which lets a reader blocked in opening it go on; counts the times a reader
// was there. Calls that do not block are over long before the first look.
class FifoReleaser {
public:
    explicit FifoReleaser(const QString& fifo) : path_(QFile::encodeName(fifo)), thread_([this] { run(); }) {}
    // The flag is set under the mutex so that the change cannot fall between the thread's look at
    // it and its wait, where the wake-up would be lost and the join would last until the next
    // timeout. The join is required, as destroying a std::thread that is still joinable ends the
    // program.
    ~FifoReleaser() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    int released() const { return released_; }

private:
    void run() {
        std::unique_lock lock(mutex_);
        // wait_for returns the predicate's value: false after two seconds without a stop, which
        // runs the body, and true once stop_ is set, which ends the loop at once.
        while (!wake_.wait_for(lock, std::chrono::seconds(2), [this] { return stop_; })) {
            // Opening a FIFO for writing with O_NONBLOCK fails when no reader has it open or is
            // waiting to open it. A valid descriptor therefore proves that a reader was there, and
            // the thread itself cannot get stuck.
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ++released_;
                ::close(fd);
            }
        }
    }

    QByteArray path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    // Atomic because released() reads it from the test's thread without taking the mutex.
    std::atomic<int> released_{0};
    // Declared last, since members are built in this order: the thread starts running in the
    // constructor and uses the path, the mutex, the condition and the flag straight away.
    std::thread thread_;
};

TEST_F(Unzip32Test, ArchiveReplacedByAFifoIsRefusedWithoutWaitingForAWriter) {
    const QString archive = zipOf({{"dog.pac", "good dog"}});
    ASSERT_NE(UnZipCheckArchive(quoted(archive).constData(), 1), 0);
    ASSERT_TRUE(QFile::remove(archive));
    ASSERT_EQ(::mkfifo(QFile::encodeName(archive).constData(), 0644), 0);

    // Started once the FIFO exists and before the first call that might open it. A call that
    // blocks is let go after about two seconds and counted, so the test fails instead of hanging.
    const FifoReleaser releaser(archive);
    EXPECT_EQ(UnZipCheckArchive(quoted(archive).constData(), 1), 0);
    EXPECT_EQ(unzip("-l " + quoted(archive)).code, UNZIP32_ERROR_ARCHIVE);
    EXPECT_EQ(unzip("-n " + quoted(archive) + " dog.pac").code, UNZIP32_ERROR_ARCHIVE);
    EXPECT_EQ(extract(archive, "dog.pac", path("out")).code, UNZIP32_ERROR_ARCHIVE);
    EXPECT_EQ(releaser.released(), 0) << "a call waited for a writer";
    EXPECT_FALSE(QFile::exists(path("out/dog.pac")));
}

TEST_F(Unzip32Test, EmptyArchiveListsHeaderAndFooterOnly) {
    test::writeBytes(path("empty.zip"), test::emptyZip());
    EXPECT_NE(UnZipCheckArchive(quoted(path("empty.zip")).constData(), 1), 0);
    const Answer listing = unzip("-l " + quoted(path("empty.zip")));
    ASSERT_EQ(listing.code, UNZIP32_OK);
    // Two header lines and two footer lines, the same four that listedNames leaves out.
    EXPECT_EQ(listing.text.count('\n'), 4);
}

TEST_F(Unzip32Test, Zip64ArchiveIsListedAndExtracted) {
    // force_zip64 makes Python write the zip64 form for a small entry, so the format is tested
    // without an archive of several gigabytes.
    test::runPython("import sys, zipfile\n"
                    "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                    "    with z.open('big.pac', 'w', force_zip64=True) as f: f.write(b'x' * 12345)\n",
                    path("64.zip"));
    EXPECT_NE(UnZipCheckArchive(quoted(path("64.zip")).constData(), 1), 0);
    EXPECT_TRUE(unzip("-l " + quoted(path("64.zip"))).text.contains("\nbig.pac 12345 "));
    EXPECT_EQ(extract(path("64.zip"), "big.pac", path("out")).code, UNZIP32_OK);
    EXPECT_EQ(QFileInfo(path("out/big.pac")).size(), 12345);
}

TEST_F(Unzip32Test, OtherCompressionMethodsAreCheckedToo) {
    const QByteArray body = QByteArray("BZIP-") + QByteArray(5000, 'z');
    const QString archive = zipOf({{"bz.pac", body, true, std::nullopt, false, std::nullopt, ZIP_CM_BZIP2}});
    EXPECT_EQ(extract(archive, "bz.pac", path("out")).code, UNZIP32_OK);
    EXPECT_EQ(test::readBytes(path("out/bz.pac")), body);

    // The same bytes under a wrong CRC: the central and local headers agree on it.
    QByteArray crc(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(::crc32(0, reinterpret_cast<const Bytef*>(body.constData()),
                                                          static_cast<uInt>(body.size()))),
                             crc.data());
    QByteArray wrong = crc;
    // Flipping the bits of one byte is sure to give a value other than the right one.
    wrong[0] = static_cast<char>(wrong[0] ^ 0xFF);
    // Patched once for each header that holds the CRC. If the two disagreed, the archive could be
    // refused as inconsistent before its data was looked at, and the result would not be
    // UNZIP32_ERROR_CORRUPT.
    test::patchFile(archive, crc, wrong);
    test::patchFile(archive, crc, wrong);
    // The good copy is removed so that the empty folder below proves that the failed extraction
    // left neither a target nor a temporary file.
    QFile::remove(path("out/bz.pac"));
    EXPECT_EQ(extract(archive, "bz.pac", path("out")).code, UNZIP32_ERROR_CORRUPT);
    EXPECT_TRUE(test::filesBelow(path("out")).isEmpty());
}

TEST_F(Unzip32Test, CheckAcceptsOnlyConsistentZipArchives) {
    const QString good = zipOf({{"dog.pac", QByteArray(5000, 'd'), false}});
    EXPECT_NE(UnZipCheckArchive(quoted(good).constData(), 1), 0);
    EXPECT_NE(UnZipCheckArchive(QFile::encodeName(good).constData(), 1), 0) << "unquoted path";

    const QByteArray bytes = test::readBytes(good);
    struct Bad {
        const char* name;
        QByteArray bytes;
        bool listable = false; // a listing reads the central directory alone
    };
    QByteArray badLocal = bytes;
    // The name's length is stored at offset 26 of the local header, low byte first, so the 7 of
    // dog.pac becomes 8 while the central directory still says 7.
    badLocal[26] = char(badLocal[26] + 1); // local header's name length disagrees
    QByteArray commentPastEnd = bytes;
    // In an archive without a comment the last two bytes are the comment's length. Setting the
    // lower one to 5 announces five bytes that the file does not have.
    commentPastEnd[commentPastEnd.size() - 2] = 5; // the end record's comment length
    const Bad table[] = {
        {"text.zip", "this is no zip archive"},
        {"zero.zip", ""},
        {"truncated.zip", bytes.left(bytes.size() / 2)},
        {"noend.zip", bytes.left(bytes.size() - 10)},
        {"badlocal.zip", badLocal, true},
        {"commentpastend.zip", commentPastEnd},
    };
    for (const auto& [name, content, listable] : table) {
        test::writeBytes(path(name), content);
        EXPECT_EQ(UnZipCheckArchive(quoted(path(name)).constData(), 1), 0) << name;
        // Code and flag are compared as booleans, so a row fails both when a bad archive can be
        // listed and when the one marked listable cannot.
        EXPECT_EQ(unzip("-l " + quoted(path(name))).code == UNZIP32_OK, listable) << name;
    }
    // A missing file, a folder and a null pointer are answered with 0, like a bad archive.
    EXPECT_EQ(UnZipCheckArchive(quoted(path("missing.zip")).constData(), 1), 0);
    EXPECT_EQ(UnZipCheckArchive(quoted(dir.path()).constData(), 1), 0);
    EXPECT_EQ(UnZipCheckArchive(nullptr, 1), 0);
}

TEST_F(Unzip32Test, ExtractionDropsEveryFolderPartAndStaysInTheDestination) {
    struct Case {
        QByteArray entry;
        int code;
        QString written; // empty: nothing may be written
    };
    // What counts is the part after the last slash, backslash or drive colon. A name that leaves
    // nothing there, or just dots, is refused, and so is one of 260 bytes, more than the 255 that
    // common Linux file systems take. Folders and links are not entries to extract at all, hence
    // the other code.
    const Case table[] = {
        {"dog.pac", UNZIP32_OK, "dog.pac"},
        {"sub/room.pac", UNZIP32_OK, "room.pac"},
        {"../up.pac", UNZIP32_OK, "up.pac"},
        {"../../../../../../tmp/abs1.pac", UNZIP32_OK, "abs1.pac"},
        {"/etc/abs2.pac", UNZIP32_OK, "abs2.pac"},
        {"..\\..\\back.pac", UNZIP32_OK, "back.pac"},
        {"C:\\windows\\drive.pac", UNZIP32_OK, "drive.pac"},
        {"D:bare.pac", UNZIP32_OK, "bare.pac"},
        {"sub/..", UNZIP32_ERROR_ENTRY_REFUSED, ""},
        {"sub/.", UNZIP32_ERROR_ENTRY_REFUSED, ""},
        {"C:", UNZIP32_ERROR_ENTRY_REFUSED, ""},
        {"folder/", UNZIP32_ERROR_NO_ENTRY, ""},
        {"link.pac", UNZIP32_ERROR_NO_ENTRY, ""},
        {"missing.pac", UNZIP32_ERROR_NO_ENTRY, ""},
        {"DOG.PAC", UNZIP32_ERROR_NO_ENTRY, ""},
        {"*.pac", UNZIP32_ERROR_NO_ENTRY, ""},
        {QByteArray(256, 'n') + ".pac", UNZIP32_ERROR_ENTRY_REFUSED, ""},
    };
    std::vector<FixtureEntry> entries;
    // Three names are asked for but not stored. With dog.pac in the archive, DOG.PAC and *.pac
    // show that names are matched exactly, without folding case or expanding wildcards.
    for (const Case& c : table)
        if (c.entry != "missing.pac" && c.entry != "DOG.PAC" && c.entry != "*.pac")
            entries.push_back({c.entry, "data of " + c.entry, true,
                               c.entry == "link.pac" ? std::optional<unsigned>(0120777) : std::nullopt});
    const QString archive = zipOf(entries);

    // The destination lies one level below the sandbox, so a file that climbs out of it by a
    // single step is still seen by filesBelow.
    const QString sandbox = path("sandbox");
    const QString out = sandbox + "/out";
    for (const Case& c : table) {
        QDir(sandbox).removeRecursively();
        const Answer answer = extract(archive, c.entry, out);
        EXPECT_EQ(answer.code, c.code) << c.entry.toStdString() << ": " << answer.text.toStdString();
        const QStringList expected = c.written.isEmpty() ? QStringList() : QStringList{"out/" + c.written};
        EXPECT_EQ(test::filesBelow(sandbox), expected) << c.entry.toStdString();
    }
    // The sandbox cannot show files written by an absolute path or by climbing many levels, so
    // those two places are looked at directly.
    EXPECT_FALSE(QFile::exists("/tmp/abs1.pac"));
    EXPECT_FALSE(QFile::exists("/etc/abs2.pac"));
}

TEST_F(Unzip32Test, DamagedOrEncryptedEntriesLeaveTheTargetAsItWas) {
    const QByteArray body = QByteArray("PAYLOAD-") + QByteArray(3000, 'p');
    const QString crc = zipOf({{"crc.pac", body, false}}, "crc.zip");
    // The entry is stored, not compressed, so its text stands in the file as it is. The patch
    // keeps the length and leaves the CRC alone, which makes the checksum the one thing that is
    // wrong.
    test::patchFile(crc, "PAYLOAD-", "PAYLOAD+");

    // The deflated body is longer than the size both headers declare.
    const QString longer = zipOf({{"long.pac", QByteArray(100000, 'L'), true}}, "long.zip");
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(100000, size.data());
    QByteArray smaller(4, '\0');
    qToLittleEndian<quint32>(1000, smaller.data());
    // Once for each header, so that both agree on 1000 bytes while the deflated data still unpacks
    // to 100000.
    test::patchFile(longer, size, smaller);
    test::patchFile(longer, size, smaller);

    const QString cut = zipOf({{"cut.pac", QByteArray(50000, 'c'), false}, {"after.pac", "x"}}, "cut.zip");
    const QByteArray cutBytes = test::readBytes(cut);
    QByteArray holed = cutBytes;
    // The first 100 bytes of data stay and the next 20000 go. The headers behind them move forward
    // by as much, so the offsets recorded in the archive no longer fit, and the answer is an
    // archive error, not a corrupt entry.
    holed.remove(holed.indexOf(QByteArray(100, 'c')) + 100, 20000); // data cut short, headers after it kept
    test::writeBytes(cut, holed);

    const QString encrypted = encryptedZip();

    struct Case {
        QString archive;
        QByteArray entry;
        int code;
    };
    const Case table[] = {
        {crc, "crc.pac", UNZIP32_ERROR_CORRUPT},
        {longer, "long.pac", UNZIP32_ERROR_CORRUPT},
        {cut, "cut.pac", UNZIP32_ERROR_ARCHIVE},
        {encrypted, "secret.pac", UNZIP32_ERROR_ENTRY_REFUSED},
    };
    const QString out = path("out");
    for (const auto& [archive, entry, code] : table) {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        // A file under the entry's own name stands in the way, so a failure that had already
        // opened, emptied or removed the target would show.
        test::writeBytes(out + "/" + entry, "the user's own file");
        EXPECT_EQ(extract(archive, entry, out).code, code) << entry.toStdString();
        EXPECT_EQ(test::filesBelow(out), QStringList{entry}) << "temporary file left behind";
        EXPECT_EQ(test::readBytes(out + "/" + entry), "the user's own file");
    }
}

TEST_F(Unzip32Test, NamingAnEntryAnswersAsItsExtractionWouldAndWritesNothing) {
    // The order matters for two entries: "my dog.pac" comes first and takes the listed name
    // my_dog.pac, so the one really called that is asked for as my_dog~2.pac.
    const QString archive = zipOf({
        {"dog.pac", "dog"},
        {"sub/room.pac", "room"},
        {"my dog.pac", "first"},
        {"my_dog.pac", "second"},
        {"C:\\windows\\drive.pac", "drive"},
        {"sub/..", "dots"},
        {QByteArray(256, 'n') + ".pac", "long"},
        {"link.pac", "/etc/passwd", false, 0120777},
        {"crc.pac", "PAYLOAD-" + QByteArray(3000, 'p'), false},
        {"bz.pac", "bzip2", true, std::nullopt, false, std::nullopt, ZIP_CM_BZIP2},
    });
    const QString damaged = path("damaged.zip");
    // Copied before the payload is patched, so that the damaged archive differs from a good one in
    // its local header alone.
    test::writeBytes(damaged, test::readBytes(archive));
    test::patchFile(archive, "PAYLOAD-", "PAYLOAD+");
    QByteArray badLocal = test::readBytes(damaged);
    badLocal[26] = char(badLocal[26] + 1); // the first local header's name length disagrees
    test::writeBytes(damaged, badLocal);
    test::runPython(
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_LZMA) as z: z.writestr('lz.pac', 'lzma')\n",
        path("lzma.zip"));
    const QString encrypted = encryptedZip();

    struct Case {
        QString archive;
        QByteArray entry;
        int code;
        QByteArray text; // on success
    };
    const Case table[] = {
        {archive, "dog.pac", UNZIP32_OK, "dog.pac\n"},
        {archive, "sub/room.pac", UNZIP32_OK, "room.pac\n"},
        {archive, "my_dog~2.pac", UNZIP32_OK, "my_dog~2.pac\n"},
        {archive, "C:\\windows\\drive.pac", UNZIP32_OK, "drive.pac\n"},
        {archive, "bz.pac", UNZIP32_OK, "bz.pac\n"},
        {archive, "sub/..", UNZIP32_ERROR_ENTRY_REFUSED},
        {archive, QByteArray(256, 'n') + ".pac", UNZIP32_ERROR_ENTRY_REFUSED},
        {archive, "link.pac", UNZIP32_ERROR_NO_ENTRY},
        {archive, "missing.pac", UNZIP32_ERROR_NO_ENTRY},
        {archive, "crc.pac", UNZIP32_ERROR_CORRUPT},
        {damaged, "dog.pac", UNZIP32_ERROR_ARCHIVE},
        {path("lzma.zip"), "lz.pac", UNZIP32_ERROR_METHOD},
        {encrypted, "secret.pac", UNZIP32_ERROR_ENTRY_REFUSED},
        {path("missing.zip"), "dog.pac", UNZIP32_ERROR_ARCHIVE},
    };
    for (const auto& [archivePath, entry, code, text] : table) {
        const QStringList before = test::filesBelow(dir.path());
        // The answer must match the extraction's even for crc.pac, whose fault shows only when its
        // data is read through, so it is not enough to look the name up in the directory.
        const Answer named = unzip("-n " + quoted(archivePath) + " " + entry);
        EXPECT_EQ(named.code, code) << entry.toStdString() << ": " << named.text.toStdString();
        EXPECT_EQ(test::filesBelow(dir.path()), before) << entry.toStdString();
        const QString out = path("out");
        const Answer extracted = extract(archivePath, entry, out);
        // Removed so that no row finds a file that an earlier row extracted.
        QDir(out).removeRecursively();
        EXPECT_EQ(extracted.code, named.code) << entry.toStdString();
        if (code == UNZIP32_OK) {
            EXPECT_EQ(named.text, text) << entry.toStdString();
            EXPECT_EQ(extracted.text, named.text) << entry.toStdString();
        }
    }
    // Without an entry name the command is incomplete, which is an error of the command and not a
    // missing entry.
    EXPECT_EQ(unzip("-n " + quoted(archive)).code, UNZIP32_ERROR_COMMAND);
}

TEST_F(Unzip32Test, TargetIsReplacedNeverWrittenThrough) {
    const QString archive = zipOf({{"dog.pac", "new dog", true, std::nullopt, false, 1500000000}});
    const QString out = path("out");
    const QString outside = path("outside");
    QDir().mkpath(out);
    QDir().mkpath(outside);
    test::writeBytes(outside + "/victim", "victim");
    test::writeBytes(outside + "/hardlinked", "shared");
    const struct {
        const char* what;
        std::function<void()> prepare;
    } table[] = {
        {"symbolic link", [&] { QFile::link(outside + "/victim", out + "/dog.pac"); }},
        {"dangling link", [&] { QFile::link(outside + "/nothing", out + "/dog.pac"); }},
        {"hard link",
         [&] { ::link(QFile::encodeName(outside + "/hardlinked"), QFile::encodeName(out + "/dog.pac")); }},
        {"existing file", [&] { test::writeBytes(out + "/dog.pac", "old dog"); }},
    };
    // A fixed umask makes the expected mode certain: 0666 without 022 is 0644. It belongs to the
    // whole process, so the old one is put back after the loop.
    const mode_t mask = ::umask(022);
    for (const auto& c : table) {
        QFile::remove(out + "/dog.pac");
        c.prepare();
        ASSERT_EQ(extract(archive, "dog.pac", out).code, UNZIP32_OK) << c.what;
        const QFileInfo written(out + "/dog.pac");
        EXPECT_FALSE(written.isSymLink()) << c.what;
        EXPECT_EQ(test::readBytes(out + "/dog.pac"), "new dog") << c.what;
        // Zip stores DOS times in steps of two seconds, so the times are compared by halves:
        // 1500000000 and 1500000001 both give 750000000.
        EXPECT_EQ(written.lastModified().toSecsSinceEpoch() / 2, 1500000000 / 2) << c.what;
        struct stat st {};
        ::stat(QFile::encodeName(out + "/dog.pac"), &st);
        EXPECT_EQ(st.st_mode & 0777, 0644u) << c.what;
        // A single link proves that a new file took the name. Writing into the old one would have
        // left the count at 2 and changed the file outside.
        EXPECT_EQ(st.st_nlink, 1u) << c.what;
    }
    ::umask(mask);
    EXPECT_EQ(test::readBytes(outside + "/victim"), "victim");
    EXPECT_EQ(test::readBytes(outside + "/hardlinked"), "shared");
    // Writing through the dangling link would have created the file it points to.
    EXPECT_FALSE(QFile::exists(outside + "/nothing"));
    EXPECT_EQ(test::filesBelow(out), QStringList{"dog.pac"});
}

TEST_F(Unzip32Test, MissingDestinationIsCreated) {
    const QString archive = zipOf({{"dog.pac", "dog"}});
    EXPECT_EQ(extract(archive, "dog.pac", path("PostPet/おやつ")).code, UNZIP32_OK);
    EXPECT_EQ(test::readBytes(path("PostPet/おやつ/dog.pac")), "dog");

    // A plain file stands where a parent folder would be needed, so the destination cannot be
    // made.
    test::writeBytes(path("file"), "not a folder");
    EXPECT_EQ(extract(archive, "dog.pac", path("file/inside")).code, UNZIP32_ERROR_DESTINATION);
}

// A double quote in a name goes as a space does, so that every listed name
// can be asked for as it stands and never reaches another entry.
TEST_F(Unzip32Test, NamesHoldingDoubleQuotesAreListedAndExtractedAsThemselves) {
    const QString archive = zipOf({{"x\"_\"y.txt", "quoted"},
                                   {"x_y.txt", "plain"},
                                   {"x___y.txt", "underscores"},
                                   {"say \"hi\".txt", "spoken"}});
    // Quotes and spaces each become one underscore, so x"_"y.txt is listed as x___y.txt and comes
    // first. The third entry, really called that, moves on to ~2. In the last name the space and
    // the quote before hi give two underscores and the closing quote gives one.
    const QByteArrayList listed{"x___y.txt", "x_y.txt", "x___y~2.txt", "say__hi_.txt"};
    ASSERT_EQ(listedNames(unzip("-l " + quoted(archive)).text), listed);
    const QByteArray contents[] = {"quoted", "plain", "underscores", "spoken"};
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const QString out = path(QStringLiteral("out%1").arg(i));
        const Answer answer = extract(archive, listed[i], out);
        ASSERT_EQ(answer.code, UNZIP32_OK) << listed[i].toStdString();
        EXPECT_EQ(answer.text, listed[i] + "\n");
        EXPECT_EQ(test::readBytes(out + "/" + QString::fromUtf8(listed[i])), contents[i])
            << listed[i].toStdString();
    }
}

// The name x"_"y.txt once reached the library as x_y.txt, another entry.
TEST_F(Unzip32Test, QuotesInsideAWordMakeNoCommand) {
    // The archive holds x_y.txt on purpose: a parser that just dropped the quotes would find it
    // and succeed, so the command error shows that the word itself is refused.
    const QString archive = zipOf({{"x_y.txt", "plain"}, {"a.txt", "a"}});
    const QByteArray a = quoted(archive), out = quoted(path("out") + "/");
    const QByteArray commands[] = {
        "-x -j " + a + " " + out + " x\"_\"y.txt",
        "-x -j " + a + " " + out + " \"x\"_y.txt",
        "-x -j " + a + " " + out + " x_\"y.txt\"",
        "-x -j " + a + " " + out + " \"x_y.txt",
        "-n " + a + " x\"_\"y.txt",
        "-l " + a + "\"\"",
    };
    for (const QByteArray& command : commands)
        EXPECT_EQ(unzip(command).code, UNZIP32_ERROR_COMMAND) << command.toStdString();
    // The commands are turned down before any work starts, so not even the destination folder
    // appears.
    EXPECT_FALSE(QFile::exists(path("out")));
    // A quoted word may hold spaces and be empty; the quotes stay outside it.
    EXPECT_EQ(unzip("-n " + a + " \"a.txt\"").text, "a.txt\n");
    EXPECT_EQ(unzip("-n " + a + " \"\"").code, UNZIP32_ERROR_NO_ENTRY);
}

TEST_F(Unzip32Test, OutputNeverPassesItsSize) {
    std::vector<FixtureEntry> entries;
    for (int i = 0; i < 50; ++i)
        entries.push_back({QByteArray("entry-") + QByteArray::number(i) + ".pac", "x"});
    const QString archive = zipOf(entries);
    const QByteArray command = "-l " + quoted(archive);
    const QByteArray whole = unzip(command).text;

    // The first size is an exact fit, the text and its terminating zero. The second is one byte
    // short, 100 ends somewhere inside the listing, and 1 has room for the terminator alone.
    for (const unsigned long size : {static_cast<unsigned long>(whole.size()) + 1,
                                     static_cast<unsigned long>(whole.size()), 100UL, 1UL}) {
        // The 64 bytes past the size given to UnZip are filled with a pattern, and any write
        // beyond the limit would change it.
        QByteArray buffer(static_cast<qsizetype>(size) + 64, '\xAA');
        const int code = UnZip(nullptr, command.constData(), buffer.data(), size);
        const QByteArray text(buffer.constData());
        EXPECT_LT(static_cast<unsigned long>(text.size()), size);
        EXPECT_EQ(buffer.mid(static_cast<qsizetype>(size)), QByteArray(64, '\xAA')) << size;
        if (size > static_cast<unsigned long>(whole.size())) {
            EXPECT_EQ(code, UNZIP32_OK);
            EXPECT_EQ(text, whole);
        } else {
            EXPECT_EQ(code, UNZIP32_ERROR_OUTPUT_TOO_SMALL) << size;
            EXPECT_TRUE(whole.startsWith(text));
            // A listing that does not fit is cut after a whole line, so a caller does not mistake
            // part of a name or size for a full one.
            EXPECT_TRUE(text.isEmpty() || text.endsWith('\n')) << "cut inside a line";
        }
    }
    // With a size of 0 there is no room even for the terminator, so the byte must stay as it was.
    char untouched = 'u';
    EXPECT_EQ(UnZip(nullptr, command.constData(), &untouched, 0), UNZIP32_ERROR_OUTPUT_TOO_SMALL);
    EXPECT_EQ(untouched, 'u');
}

TEST_F(Unzip32Test, CommandsOutsideTheLanguageAreRefused) {
    // In turn: no command, no archive, an unknown switch, -x without -j, a quote left open, and an
    // extraction that names no entry.
    for (const char* command : {"", "-l", "-t \"a.zip\"", "-x \"a.zip\" \"d/\" n", "-l \"open", "-x -j a b"})
        EXPECT_EQ(unzip(command).code, UNZIP32_ERROR_COMMAND) << command;
    // A null command is reported as a command error even though the output size of 0 would be an
    // error too.
    EXPECT_EQ(UnZip(nullptr, nullptr, nullptr, 0), UNZIP32_ERROR_COMMAND);
}

TEST_F(Unzip32Test, CallsRunSideBySideFromSeveralThreads) {
    const QString archive = zipOf({{"dog.pac", QByteArray(100000, 'd')}});
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                // Each thread extracts to a folder of its own, so the threads share the archive
                // and the library but not a target file. t is captured by value because the loop
                // goes on changing it.
                const QString out = path(QStringLiteral("out%1").arg(t));
                if (extract(archive, "dog.pac", out).code != UNZIP32_OK ||
                    unzip("-l " + quoted(archive)).code != UNZIP32_OK)
                    ++failures;
            }
        });
    for (auto& thread : threads)
        thread.join();
    // Read after the joins, when the 80 rounds are over. The threads count their failures, and the
    // test's own thread does the asserting.
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(UnZipGetRunning(), 0) << "still running after every call returned";
}

} // namespace
} // namespace ostrilo
