#include "base/folder_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ostrilo {
namespace {

void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(ListFolderFilesTest, ListsPlainFilesSortedWithoutRegardToCase) {
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char* name : {"b.zip", "A.zip", "c.ZIP", "readonly.zip", "日本語.zip", "with space.lzh"})
        touch(root + "/" + name);
    QFile::setPermissions(root + "/readonly.zip", QFileDevice::ReadOwner);
    touch(root + "/.hidden.zip");
    QDir(root).mkdir("folder.zip");
    QDir(root).mkdir(".hiddenfolder");
    QFile::link(root + "/b.zip", root + "/link-to-file.zip");
    QFile::link(root + "/missing", root + "/dangling.zip");
    QFile::link(root + "/folder.zip", root + "/link-to-folder");
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/pipe").constData(), 0600), 0);

    EXPECT_EQ(listFolderFiles(root), QStringList({"A.zip", "b.zip", "c.ZIP", "link-to-file.zip",
                                                  "readonly.zip", "with space.lzh", "日本語.zip"}));
}

TEST(ListFolderFilesTest, UnreadableFolderGivesNothing) {
    EXPECT_TRUE(listFolderFiles("/no/such/folder").isEmpty());
}

} // namespace
} // namespace ostrilo
