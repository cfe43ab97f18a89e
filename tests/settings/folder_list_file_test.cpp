// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "base/exception.h"
#include "base/file_descriptor.h"
#include "base/name_text.h"
#include "settings/folder_list_file.h"
#include "support/odd_names.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace ostrilo {
namespace {

// Checks how a folder list goes from bytes to folders and back, first in memory through decode,
// append and encode, then on disk through loadFolderListFile and saveFolderListFile. Throughout,
// old entries must keep their bytes, and a save that fails must leave the file as it was. Expected
// texts for bytes that do not decode are built with textFromBytes, through this helper or
// directly, so the tests do not depend on how such bytes are represented in a QString.
QString carried(const char* bytes) {
    return textFromBytes(QByteArray(bytes));
}

TEST(FolderListFileTest, ReadsLinesAsTheFileHoldsThem) {
    // CR LF is one line end, but LF CR is two, hence the empty folder in "a\n\rb". A NUL ends the
    // list, and those rows pass their length because the literal would otherwise be cut there. An
    // empty file holds no folder, while two bare line ends hold two empty ones. In the 表ソ row both
    // second bytes are 5C, the backslash, and must not be split off as one.
    const std::pair<QByteArray, QStringList> table[] = {
        {"", {}},
        {"C:\\a\r\nC:\\b\r\n", {"C:\\a", "C:\\b"}},
        {"C:\\a\nC:\\b\n", {"C:\\a", "C:\\b"}},
        {"C:\\a\rC:\\b", {"C:\\a", "C:\\b"}},
        {"C:\\a\r\nC:\\b", {"C:\\a", "C:\\b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {QByteArray("a\r\nb\0c\r\n", 8), {"a", "b"}},
        {QByteArray("\0a", 2), {}},
        {" padded \r\n", {" padded "}},
        {"\x95\x5c\x83\x5c\r\n", {QStringLiteral("表ソ")}},
        {"\xEF\xBB\xBF/home/ü/😀\r\n/x", {QStringLiteral("/home/ü/😀"), "/x"}},
        // UTF-8 without a mark, valid and not plain ASCII.
        {"/home/ü\r\n/home/表\r\n", {QStringLiteral("/home/ü"), QStringLiteral("/home/表")}},
        // Bytes code page 932 lacks are carried, and a lone lead byte stays
        // on its own line.
        {"a\xA0\r\n\xFD\r\n\x81\r\nb\r\n", {"a" + carried("\xA0"), carried("\xFD"), carried("\x81"), "b"}},
        // A broken sequence behind a mark is carried, not replaced.
        {"\xEF\xBB\xBF/a\xE3\x81\r\n/b", {"/a" + carried("\xE3\x81"), "/b"}},
    };
    // The failing row is shown in hex, since its bytes may be unprintable or in either encoding.
    for (const auto& [bytes, folders] : table)
        EXPECT_EQ(FolderList::decode(bytes).folders(), folders) << bytes.toHex().toStdString();
}

TEST(FolderListFileTest, ANewEntryKeepsEveryOldEntrysBytes) {
    const QByteArray mark("\xEF\xBB\xBF");
    // Not valid UTF-8, though it begins with the code page 932 pairs for あ and 表. Its bytes must
    // come out unchanged behind a mark, not be converted as if they were those characters.
    const QString rawName = carried("/dl/\x82\xA0\x95\x5C\xE9\x80");
    // Only the entries' bytes are kept, not the line ends: LF becomes CR LF, and a last line
    // without an end gets one. An empty name is still an entry and gives one bare line end. In the
    // last row ﾃｽ would be C3 BD in code page 932, which is also the UTF-8 form of ý, so the file
    // has to change to UTF-8.
    const struct {
        QByteArray file;
        QString added;
        QByteArray saved;
    } table[] = {
        {"", QStringLiteral("/home/表"), "/home/\x95\x5C\r\n"},
        {"", "", "\r\n"},
        {"/home/ü\r\n", QStringLiteral("/new/表"), "/home/ü\r\n/new/表\r\n"},
        {"a\xA0\r\n\xFD\r\n\x81\r\n", QStringLiteral("/new/表"),
         "a\xA0\r\n\xFD\r\n\x81\r\n/new/\x95\x5C\r\n"},
        // NEC and IBM duplicates: encoding their text again would give
        // FA5C and 81E0.
        {"\xED\x40\n\x87\x90", "/x", "\xED\x40\r\n\x87\x90\r\n/x\r\n"},
        {mark + "/a\xE3\x81\r\n", "/b", mark + "/a\xE3\x81\r\n/b\r\n"},
        // What code page 932 cannot hold turns the file into UTF-8 behind a
        // mark, the old entries giving the same text.
        {"\x95\x5C\r\n\xA0\r\n", QStringLiteral("/😀"), mark + "表\r\n\xA0\r\n/😀\r\n"},
        {"/a\r\n", rawName, mark + "/a\r\n/dl/\x82\xA0\x95\x5C\xE9\x80\r\n"},
        {"/home/ü\r\n", rawName, mark + "/home/ü\r\n/dl/\x82\xA0\x95\x5C\xE9\x80\r\n"},
        // In code page 932 this would read back as UTF-8 "ý".
        {"/a\r\n", QStringLiteral("ﾃｽ"), mark + "/a\r\nﾃｽ\r\n"},
    };
    for (const auto& [file, added, saved] : table) {
        FolderList list = FolderList::decode(file);
        // Copied before the append, so the expectation comes from the decoded entries and not from
        // the list under test.
        const QStringList expected = QStringList(list.folders()) << added;
        list.append(added);
        EXPECT_EQ(list.encode(), saved) << file.toHex().toStdString();
        // Reading the result back must give the same texts even where the encoding changed. A
        // refused encode becomes an empty file here, which has no folders and so fails the row.
        EXPECT_EQ(FolderList::decode(list.encode().value_or("")).folders(), expected);
    }
}

TEST(FolderListFileTest, ANameHoldingALineEndIsNotWritten) {
    FolderList list = FolderList::decode("/a\r\n");
    list.append("/b\nc");
    // Written out, the name would read back as two folders, "/b" and "c", so encode gives nothing
    // at all.
    EXPECT_EQ(list.encode(), std::nullopt);
    QTemporaryDir dir;
    const QString path = dir.path() + "/ostrilo.cfg";
    test::writeBytes(path, "/a\r\n");
    EXPECT_THROW(saveFolderListFile(path, list), EWriteError);
    // The refusal must come before the file is touched: the old entry is still there, byte for
    // byte.
    EXPECT_EQ(test::readBytes(path), "/a\r\n");
}

TEST(FolderListFileTest, FailuresKeepTheOldFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/ostrilo.cfg";
    test::writeBytes(path, "old\r\n");
    FolderList list = loadFolderListFile(path);
    list.append("new");
    // The list the save returns and a fresh load must agree on what is now in the file.
    EXPECT_EQ(saveFolderListFile(path, list).folders(), QStringList({"old", "new"}));
    EXPECT_EQ(loadFolderListFile(path).folders(), QStringList({"old", "new"}));

    const QString missingFolder = dir.path() + "/missing/ostrilo.cfg";
    // Caught by hand instead of with EXPECT_THROW because the message, with the path in it, is
    // checked too.
    try {
        saveFolderListFile(missingFolder, list);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(missingFolder));
    }
    EXPECT_THROW(saveFolderListFile(QString(), list), EFCreateError);
    // The path names an existing folder, which cannot be written as a file.
    EXPECT_THROW(saveFolderListFile(dir.path(), list), EFCreateError);
    {
        // Another program holds the file's lock: still read, not written.
        const FileDescriptor other(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
        // flock locks belong to the opening, not to the process, so this second descriptor stands
        // in for another program. It is closed at the end of the block, which releases the lock.
        ASSERT_EQ(::flock(other.get(), LOCK_EX), 0);
        EXPECT_EQ(loadFolderListFile(path).folders(), QStringList({"old", "new"}));
        try {
            saveFolderListFile(path, list);
            ADD_FAILURE() << "saved under another program's lock";
        } catch (const EWriteError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("%1 は他のプログラムが使用中です").arg(path));
        }
    }
    EXPECT_EQ(test::readBytes(path), "old\r\nnew\r\n");
    // Hidden files are listed as well, so a partial file left by any of the saves above would show
    // up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ostrilo.cfg"});
}

TEST(FolderListFileTest, APathThatIsNotUtf8IsReadAndWrittenAsItsBytes) {
    QTemporaryDir dir;
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/\x95\x5C\x80.cfg";
    // Opened by its raw bytes, so the name on disk is exactly this one and the load has to arrive
    // at the same bytes from the text.
    FILE* out = std::fopen(bytes.constData(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("/pp/\x82\xA0\r\n", out);
    std::fclose(out);
    FolderList list = loadFolderListFile(textFromBytes(bytes));
    EXPECT_EQ(list.folders(), QStringList{QStringLiteral("/pp/あ")});
    list.append("/b");
    saveFolderListFile(textFromBytes(bytes), list);
    const auto names = std::filesystem::directory_iterator(QFile::encodeName(dir.path()).toStdString());
    // Counted as directory entries, whatever their names decode to. A save that encoded the name
    // differently would have made a second file beside the first.
    EXPECT_EQ(std::distance(begin(names), end(names)), 1);
    EXPECT_EQ(loadFolderListFile(textFromBytes(bytes)).folders(),
              QStringList({QStringLiteral("/pp/あ"), "/b"}));
}

TEST(FolderListFileTest, OnlyARegularFileIsRead) {
    QTemporaryDir dir;
    const QString fifo = dir.path() + "/fifo.cfg";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A FIFO would hold the reader until a writer came.
    for (const QString& path : {dir.path(), fifo, QStringLiteral("/dev/zero")}) {
        // A folder has no bytes to read and /dev/zero never ends, so each path has to be refused
        // with the same message instead of being read.
        try {
            loadFolderListFile(path);
            ADD_FAILURE() << "read " << path.toStdString();
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("ﾌｧｲﾙ %1 は開けません").arg(path));
        }
    }
}

TEST(FolderListFileTest, ALinkIsWrittenThroughToItsFile) {
    QTemporaryDir dir;
    test::writeBytes(dir.path() + "/real.cfg", "/a\r\n");
    QFile::link(dir.path() + "/real.cfg", dir.path() + "/ostrilo.cfg");
    FolderList list = loadFolderListFile(dir.path() + "/ostrilo.cfg");
    list.append("/b");
    saveFolderListFile(dir.path() + "/ostrilo.cfg", list);
    // A save that put a new file in place of the path would leave a regular file here and the old
    // list in real.cfg.
    EXPECT_TRUE(QFileInfo(dir.path() + "/ostrilo.cfg").isSymLink());
    EXPECT_EQ(test::readBytes(dir.path() + "/real.cfg"), "/a\r\n/b\r\n");
}

// Each name is written with its own bytes, in a file that is itself so named;
// what code page 932 cannot hold (a character past U+FFFF, a byte that is not
// UTF-8) turns the file into UTF-8 behind a mark.
TEST(FolderListFileTest, FoldersInAnyEncodingKeepTheirBytes) {
    for (const test::OddName& odd : test::oddNames()) {
        test::ScratchDir dir;
        // Joined as bytes and only then turned into text, so the odd name reaches the disk
        // unchanged.
        const QString path = textFromBytes(bytesFromText(dir.path()) + "/" + odd.bytes + ".cfg");
        const QString folder = textFromBytes("/pp/" + odd.bytes);
        test::writeBytes(path, "/old\r\n");
        FolderList list = loadFolderListFile(path);
        list.append(folder);
        EXPECT_EQ(saveFolderListFile(path, list).folders(), QStringList({"/old", folder})) << odd.what;
        const QByteArray saved = test::readBytes(path);
        // No value means code page 932 cannot hold the folder, and this selects which of the two
        // files is expected below. "/old" is ASCII and has the same bytes in both.
        const std::optional<QByteArray> cp932 = cp932FromText(folder);
        EXPECT_EQ(saved,
                  cp932 ? "/old\r\n" + *cp932 + "\r\n" : "\xEF\xBB\xBF/old\r\n/pp/" + odd.bytes + "\r\n")
            << odd.what;
        EXPECT_EQ(loadFolderListFile(path).folders(), QStringList({"/old", folder})) << odd.what;
        // One file means the save found the oddly named file again and left nothing else beside
        // it.
        EXPECT_EQ(test::filesBelow(dir.path()).size(), 1) << odd.what;
    }
}

} // namespace
} // namespace ostrilo
