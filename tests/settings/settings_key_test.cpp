#include "archiver/zip_fixtures.h"
#include "base/exception.h"
#include "settings/display_font.h"
#include "settings/settings_key.h"
#include "support/scoped_settings.h"

#include <QDir>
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

TEST_F(SettingsKeyTest, ValuesThatAreNotTextAreRefusedByName) {
    store("NUMBER=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nLIST=a, b\nEMPTYLIST=@Invalid()\nFont=MS Gothic\n");
    for (const char* name : {"NUMBER", "LIST"}) {
        try {
            SettingsKey().read(name);
            ADD_FAILURE() << name << " read as text";
        } catch (const ERegistryException& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' のﾃﾞｰﾀ型が不正です").arg(name));
        }
    }
    EXPECT_EQ(SettingsKey().read("EMPTYLIST"), QString());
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
