// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/folder_files.h"
#include "base/paths.h"
#include "support/odd_names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ostrilo {
namespace {

using test::touch;

// Six plain files and the link to a file are listed. Left out are the hidden names, the folder
// despite its .zip ending, the links to nothing and to a folder, and the pipe.
TEST(ListFolderFilesTest, ListsPlainFilesSortedWithoutRegardToCase) {
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char* name : {"b.zip", "A.zip", "c.ZIP", "readonly.zip", "日本語.zip", "with space.lzh"})
        touch(root + "/" + name);
    // Being listed does not depend on write permission.
    QFile::setPermissions(root + "/readonly.zip", QFileDevice::ReadOwner);
    touch(root + "/.hidden.zip");
    QDir(root).mkdir("folder.zip");
    QDir(root).mkdir(".hiddenfolder");
    QFile::link(root + "/b.zip", root + "/link-to-file.zip");
    QFile::link(root + "/missing", root + "/dangling.zip");
    QFile::link(root + "/folder.zip", root + "/link-to-folder");
    // A pipe is neither file nor folder. Opening one to read waits for a writer, so a listing that
    // opened what it finds could hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/pipe").constData(), 0600), 0);

    EXPECT_EQ(listFolderFiles(root), QStringList({"A.zip", "b.zip", "c.ZIP", "link-to-file.zip",
                                                  "readonly.zip", "with space.lzh", "日本語.zip"}));
}

TEST(ListFolderFilesTest, NamesInAnyEncodingKeepTheirBytes) {
    for (const test::OddName& odd : test::oddNames()) {
        test::ScratchDir dir;
        // The folder's own name is as odd as the file's.
        const QString folder = joinPath(dir.path(), textFromBytes(odd.bytes));
        test::makeFolder(folder);
        const QByteArray fileName = odd.bytes + ".zip";
        touch(joinPath(folder, textFromBytes(fileName)));

        const QStringList names = listFolderFiles(folder);
        // Stops this test before names[0] is read from an empty list.
        ASSERT_EQ(names.size(), 1) << odd.what;
        EXPECT_EQ(bytesFromText(names[0]), fileName) << odd.what;
        // The name as listed, joined to the folder, must lead back to the file, or a caller could
        // show it but not open it.
        EXPECT_TRUE(pathExists(joinPath(folder, names[0]))) << odd.what;
    }
}

TEST(ListFolderFilesTest, NamesInCodePage932StandWhereTheirShownFormSorts) {
    test::ScratchDir dir;
    // "い" in code page 932 between "あ" and "う" in UTF-8.
    for (const QByteArray& name : {QByteArray("\xE3\x81\x82.zip"), QByteArray("\x82\xA2.zip"),
                                   QByteArray("\xE3\x81\x86.zip"), QByteArray("b.zip")})
        touch(joinPath(dir.path(), textFromBytes(name)));
    // Compared as carried, 0x82 0xA2 would be U+DC82 U+DCA2 and sort after "う" (U+3046). Shown, it
    // is "い" (U+3044) and falls between U+3042 and U+3046. The returned text still carries the raw
    // bytes.
    EXPECT_EQ(listFolderFiles(dir.path()),
              QStringList({"b.zip", QStringLiteral("あ.zip"), textFromBytes("\x82\xA2.zip"),
                           QStringLiteral("う.zip")}));
}

TEST(ListSubfoldersTest, ListsFoldersAndLinksToThemSortedWithoutRegardToCase) {
    test::ScratchDir dir;
    const QString root = dir.path();
    for (const char* name : {"b", "A", ".hidden"})
        QDir(root).mkdir(name);
    touch(root + "/file");
    QFile::link(root + "/b", root + "/link-to-b");
    QFile::link(root + "/file", root + "/link-to-file");
    // Shown as "あ", so it is expected after the Latin names.
    test::makeFolder(joinPath(root, textFromBytes("\x82\xA0")));

    EXPECT_EQ(listSubfolders(root), QStringList({"A", "b", "link-to-b", textFromBytes("\x82\xA0")}));
    // A missing folder gives an empty list, not an error; callers cannot tell it from a folder
    // with nothing to list.
    EXPECT_TRUE(listSubfolders("/no/such/folder").isEmpty());
}

TEST(ListFolderFilesTest, UnreadableFolderGivesNothing) {
    EXPECT_TRUE(listFolderFiles("/no/such/folder").isEmpty());
}

} // namespace
} // namespace ostrilo
