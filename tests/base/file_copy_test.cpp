#include "archiver/zip_fixtures.h"
#include "base/file_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

TEST(CopyFileReplacingTest, ReplacesTheTargetWholeAndALinkRatherThanItsFile) {
    QTemporaryDir dir;
    const QString root = dir.path();
    test::writeBytes(root + "/source", "new");
    test::writeBytes(root + "/elsewhere", "kept");
    ASSERT_TRUE(QFile::link(root + "/elsewhere", root + "/target"));
    EXPECT_TRUE(copyFileReplacing(root + "/source", root + "/target"));
    EXPECT_FALSE(QFileInfo(root + "/target").isSymLink());
    EXPECT_EQ(test::readBytes(root + "/target"), "new");
    EXPECT_EQ(test::readBytes(root + "/elsewhere"), "kept");
    EXPECT_EQ(test::filesBelow(root), QStringList({"elsewhere", "source", "target"}));
}

TEST(CopyFileReplacingTest, AFailedCopyLeavesTheTargetAndNoPartialFile) {
    QTemporaryDir dir;
    const QString root = dir.path();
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
    for (const auto& c : table) {
        EXPECT_FALSE(copyFileReplacing(c.source, c.target)) << c.what;
        EXPECT_EQ(test::readBytes(root + "/target"), "old") << c.what;
        EXPECT_EQ(test::filesBelow(root), QStringList({"source", "target"})) << c.what;
    }
}

} // namespace
} // namespace ostrilo
