#include "archiver/zip_fixtures.h"
#include "base/exception.h"
#include "base/name_text.h"
#include "settings/display_font.h"
#include "settings/settings_key.h"
#include "support/scoped_settings.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

class SettingsKeyTest : public testing::Test {
protected:
    void store(const QByteArray& ini) {
        QDir().mkpath(settings.folder());
        test::writeBytes(settings.file(), "[General]\n" + ini);
    }
    test::ScopedSettings settings;
};

TEST_F(SettingsKeyTest, WritesAndReadsTextMatchingNamesWithoutRegardToCase) {
    EXPECT_FALSE(SettingsKey().exists("DLPATH"));
    SettingsKey().write("DLPATH", QStringLiteral("/home/表 ソ/downloads"));
    EXPECT_TRUE(SettingsKey().exists("dlpath"));
    EXPECT_EQ(SettingsKey().read("DlPath"), QStringLiteral("/home/表 ソ/downloads"));
    SettingsKey().write("dlpath", "second");
    EXPECT_EQ(SettingsKey().read("DLPATH"), "second");
    EXPECT_EQ(QString::fromUtf8(test::readBytes(settings.file())).count("DLPATH", Qt::CaseInsensitive), 1);
    SettingsKey().write("SHPATH", QString());
    EXPECT_TRUE(SettingsKey().exists("SHPATH"));
    EXPECT_EQ(SettingsKey().read("SHPATH"), QString());
}

TEST_F(SettingsKeyTest, PathsThatAreNotUtf8ComeBackByteForByte) {
    const std::pair<const char*, QByteArray> table[] = {
        {"PPPATH", "/pp/\x82\xA0"},
        {"DLPATH", "/dl/\x95\x5C"},
        {"SHPATH", "/store/caf\xE9"},
        {"PPFLIST", "/lone\x80/ostrilo.cfg"},
    };
    for (const auto& [name, bytes] : table)
        SettingsKey().write(name, textFromBytes(bytes));
    const QByteArray file = test::readBytes(settings.file());
    for (const auto& [name, bytes] : table) {
        EXPECT_TRUE(file.contains(name + QByteArray("=") + bytes)) << name;
        EXPECT_EQ(bytesFromText(SettingsKey().read(name)), bytes) << name;
    }
    EXPECT_FALSE(file.contains("\xEF\xBF\xBD")) << "replacement character on disk";
}

// Files written by QSettings keep loading, and what we write QSettings reads.
TEST_F(SettingsKeyTest, TheIniFormatOfQSettingsHoldsBothWays) {
    const QString table[] = {
        "/plain/path",
        QStringLiteral("/home/表 ソ/ü"),
        " leading and trailing ",
        "semi;colon, comma = equals",
        "@at the start",
        "quote \" and back\\slash",
        "tab\tline\nend\rcarriage",
        "\x01"
        "0digit after an escape",
        "",
    };
    // QSettings keeps files it has read and takes one for unchanged when its
    // size and time are, so each reading of ours is a copy under a new name.
    QTemporaryDir copies;
    int round = 0;
    for (const QString& text : table) {
        {
            QSettings theirs(settings.file(), QSettings::IniFormat);
            theirs.setValue("PPPATH", text);
        }
        EXPECT_EQ(SettingsKey().read("PPPATH"), text) << text.toStdString();
        SettingsKey().write("DLPATH", text);
        const QString copy = copies.filePath(QString::number(++round) + ".ini");
        ASSERT_TRUE(QFile::copy(settings.file(), copy));
        EXPECT_EQ(QSettings(copy, QSettings::IniFormat).value("DLPATH").toString(), text)
            << text.toStdString();
    }
    EXPECT_EQ(test::readBytes(settings.file()).count("[General]"), 1);
}

TEST_F(SettingsKeyTest, DamagedFilesStillGiveTheirValues) {
    const std::pair<QByteArray, QString> table[] = {
        {"[General]\nDLPATH=a\\0b\n", "a"},
        {QByteArray("[General]\nDLPATH=a\0b\n", 22), "a"},
        {"\xEF\xBB\xBF[General]\nDLPATH=/marked\n", "/marked"},
        {"[General]\na stray line\nDLPATH=/after/stray\n", "/after/stray"},
        {"DLPATH=/before/any/section\n[Other]\nDLPATH=/elsewhere\n", "/before/any/section"},
        {"[General]\r\n; comment\r\nDLPATH = \"/quoted\" ; trailing comment\r\n", "/quoted"},
    };
    for (const auto& [file, text] : table) {
        QDir().mkpath(settings.folder());
        test::writeBytes(settings.file(), file);
        EXPECT_EQ(SettingsKey().read("DLPATH"), text) << file.toStdString();
        // A write changes that entry and nothing else.
        SettingsKey().write("SHPATH", "/s");
        SettingsKey().write("DLPATH", "/new");
        EXPECT_EQ(SettingsKey().read("DLPATH"), "/new");
        EXPECT_EQ(SettingsKey().read("SHPATH"), "/s");
        const QByteArray after = test::readBytes(settings.file());
        for (const QByteArray& kept : {QByteArray("\xEF\xBB\xBF"), QByteArray("a stray line"),
                                       QByteArray("; comment"), QByteArray("DLPATH=/elsewhere")})
            EXPECT_EQ(after.contains(kept), file.contains(kept)) << after.toStdString();
    }
}

TEST_F(SettingsKeyTest, ValuesThatAreNotTextAreRefusedByName) {
    store("NUMBER=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nLIST=a, b\nEMPTYLIST=@Invalid()\nFont=MS Gothic\n"
          "BYTES=@ByteArray(ab)\nNOBYTES=@ByteArray()\nSTRING=@Variant(\\0\\0\\0\\n\\0\\0\\0\\x4\\0x\\0y)\n");
    for (const char* name : {"NUMBER", "LIST", "BYTES"}) {
        try {
            SettingsKey().read(name);
            ADD_FAILURE() << name << " read as text";
        } catch (const ERegistryException& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' のﾃﾞｰﾀ型が不正です").arg(name));
        }
    }
    EXPECT_EQ(SettingsKey().read("EMPTYLIST"), QString());
    EXPECT_EQ(SettingsKey().read("NOBYTES"), QString());
    EXPECT_EQ(SettingsKey().read("STRING"), "xy");
    EXPECT_TRUE(SettingsKey().exists("FONT"));
    EXPECT_EQ(SettingsKey().read("FONT"), "MS Gothic");
}

TEST_F(SettingsKeyTest, RefusedWriteIsReportedByName) {
    // The settings folder would have to be made inside a plain file.
    test::writeBytes(settings.folder(), "a file where the folder belongs");
    try {
        SettingsKey().write("SHPATH", "/store");
        ADD_FAILURE() << "write reported as done";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'SHPATH' の設定に失敗しました"));
    }
}

TEST_F(SettingsKeyTest, AFileThatCannotBeReadIsNeverOverwritten) {
    QDir().mkpath(settings.file());
    EXPECT_FALSE(SettingsKey().exists("DLPATH"));
    EXPECT_THROW(SettingsKey().write("DLPATH", "/x"), ERegistryException);
    EXPECT_TRUE(QFileInfo(settings.file()).isDir());
}

TEST(DisplayFontTest, FaceNamesAreCutAt31Bytes) {
    const std::pair<QString, QString> table[] = {
        {"IPAPGothic", "IPAPGothic"},
        {QString(40, 'a'), QString(31, 'a')},
        {QString(15, QChar(0x30B4)), QString(15, QChar(0x30B4))},
        {QString(16, QChar(0x30B4)), QString(15, QChar(0x30B4))},
        {"a" + QString(16, QChar(0x30B4)), "a" + QString(15, QChar(0x30B4))},
        {QString(32, QChar(0xFF7A)), QString(31, QChar(0xFF7A))},
        {QString(), QString()},
    };
    for (const auto& [face, cut] : table)
        EXPECT_EQ(faceNameForControls(face), cut) << face.toStdString();
}

} // namespace
} // namespace ostrilo
