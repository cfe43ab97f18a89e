// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "base/file_copy.h"
#include "base/name_text.h"
#include "base/paths.h"
#include "support/odd_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace ostrilo {
namespace {

TEST(CopyFileReplacingTest, ReplacesTheTargetWholeAndALinkRatherThanItsFile) {
    QTemporaryDir dir;
    const QString root = dir.path();
    test::writeBytes(root + "/source", "new");
    test::writeBytes(root + "/elsewhere", "kept");
    // The target starts as a link. Writing through it would turn "elsewhere" into "new" and leave
    // the link in place, which the checks below would both show.
    ASSERT_TRUE(QFile::link(root + "/elsewhere", root + "/target"));
    EXPECT_TRUE(copyFileReplacing(root + "/source", root + "/target"));
    EXPECT_FALSE(QFileInfo(root + "/target").isSymLink());
    EXPECT_EQ(test::readBytes(root + "/target"), "new");
    EXPECT_EQ(test::readBytes(root + "/elsewhere"), "kept");
    // The list is exact and includes hidden files, so a temporary file left by the copy would fail
    // it under any name.
    EXPECT_EQ(test::filesBelow(root), QStringList({"elsewhere", "source", "target"}));
}

TEST(CopyFileReplacingTest, AFailedCopyLeavesTheTargetAndNoPartialFile) {
    QTemporaryDir dir;
    const QString root = dir.path();
    // The folder stays empty, and filesBelow lists no folders, so it does not appear in the
    // expected lists.
    QDir(root).mkdir("folder");
    test::writeBytes(root + "/source", "new");
    test::writeBytes(root + "/target", "old");
    const struct {
        const char* what;
        QString source;
        QString target;
    } table[] = {
        {"missing source", root + "/missing", root + "/target"},
        // Opens, then fails at the first read: the partial copy exists by then.
        {"source is a folder", root + "/folder", root + "/target"},
        {"missing target folder", root + "/source", root + "/missing/target"},
    };
    // The rows share one folder that is not reset between them, so each failure must leave it as
    // the next row expects: the old target whole and no third file.
    for (const auto& c : table) {
        EXPECT_FALSE(copyFileReplacing(c.source, c.target)) << c.what;
        EXPECT_EQ(test::readBytes(root + "/target"), "old") << c.what;
        EXPECT_EQ(test::filesBelow(root), QStringList({"source", "target"})) << c.what;
    }
}

TEST(CopyFileReplacingTest, NamesInAnyEncodingKeepTheirBytes) {
    for (const test::OddName& odd : test::oddNames()) {
        test::ScratchDir dir;
        // The same odd bytes stand in the source folder, the target folder and both file names, so
        // each part of a path is put to the test.
        const QString from = joinPath(dir.path(), textFromBytes(odd.bytes));
        const QString to = joinPath(dir.path(), textFromBytes(odd.bytes + ".store"));
        test::makeFolder(from);
        test::makeFolder(to);
        const QString source = joinPath(from, textFromBytes(odd.bytes + ".pac"));
        test::writeBytes(source, "snack");
        EXPECT_TRUE(copyFileReplacing(source, joinPath(to, textFromBytes(odd.bytes + ".pac")))) << odd.what;
        // Read by the bytes themselves, not through the program's text.
        std::ifstream copy(QFile::encodeName(dir.path()).toStdString() + "/" +
                           (odd.bytes + ".store/" + odd.bytes + ".pac").toStdString());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "snack") << odd.what;
        // Just the source and its copy. The count catches a leftover temporary file or a second
        // copy under a changed name.
        EXPECT_EQ(test::filesBelow(dir.path()).size(), 2) << odd.what;
    }
}

} // namespace
} // namespace ostrilo
