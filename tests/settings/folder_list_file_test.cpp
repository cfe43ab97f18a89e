#include "archiver/zip_fixtures.h"
#include "base/exception.h"
#include "settings/folder_list_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

TEST(FolderListFileTest, ReadsLinesAsTheFileHoldsThem) {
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
    };
    for (const auto& [bytes, folders] : table)
        EXPECT_EQ(decodeFolderList(bytes), folders) << bytes.toStdString();
}

TEST(FolderListFileTest, WritesCodePage932WithCrLfUnlessACharacterIsMissingThere) {
    EXPECT_EQ(encodeFolderList({}), QByteArray());
    EXPECT_EQ(encodeFolderList({"", "C:\\PostPet"}), QByteArray("\r\nC:\\PostPet\r\n"));
    EXPECT_EQ(encodeFolderList({QStringLiteral("/home/表")}), QByteArray("/home/\x95\x5c\r\n"));
    const QStringList outside{"/a", QStringLiteral("/home/😀")};
    EXPECT_EQ(encodeFolderList(outside),
              QByteArray("\xEF\xBB\xBF/a\r\n/home/") + QStringLiteral("😀").toUtf8() + "\r\n");
    EXPECT_EQ(decodeFolderList(encodeFolderList(outside)), outside);
}

TEST(FolderListFileTest, FailuresKeepTheOldFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/ostrilo.cfg";
    test::writeBytes(path, "old\r\n");
    saveFolderListFile(path, {"old", "new"});
    EXPECT_EQ(loadFolderListFile(path), QStringList({"old", "new"}));

    const QString missingFolder = dir.path() + "/missing/ostrilo.cfg";
    try {
        saveFolderListFile(missingFolder, {"x"});
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(missingFolder));
    }
    EXPECT_THROW(saveFolderListFile(QString(), {"x"}), EFCreateError);
    EXPECT_THROW(saveFolderListFile(dir.path(), {"x"}), EFCreateError);
    try {
        loadFolderListFile(dir.path());
        ADD_FAILURE() << "read a folder";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ﾌｧｲﾙ %1 は開けません").arg(dir.path()));
    }
    EXPECT_EQ(test::readBytes(path), "old\r\nnew\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ostrilo.cfg"});
}

} // namespace
} // namespace ostrilo
