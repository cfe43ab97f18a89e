// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "settings/in_place_setup.h"
#include "settings/whole_file.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>

namespace ostrilo {
namespace {

using test::HomeAt;

InPlaceStep stepToDieAt = InPlaceStep::Done;

void dieAtChosenStep(InPlaceStep step) {
    if (step == stepToDieAt)
        ::raise(SIGKILL);
}

// A settings file in a folder that takes no new file, and a home for the
// cache folder: every write goes in place.
class WholeFileTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(home));
        test::setMode(home, 0777);
    }
    void TearDown() override { test::setMode(folder, 0755); }

    QByteArray path() const { return QFile::encodeName(file); }
    QString cache(const QString& someHome) const { return someHome + "/.qttest/cache/ostrilo"; }

    // Writes `fresh` over `old` in a child process killed at `step`.
    void writeKilledAt(InPlaceStep step, const QByteArray& old, const QByteArray& fresh) {
        test::setMode(folder, 0755);
        test::writeBytes(file, old);
        test::makeWritableOnlyInPlace(dir.path(), folder, file);
        const pid_t child = test::forkAsAUser([&] {
            qputenv("HOME", QFile::encodeName(home));
            stepToDieAt = step;
            watchInPlaceSteps(dieAtChosenStep);
            return replaceFileContents(path(), fresh) == FileReplaceResult::Replaced;
        });
        ASSERT_GE(child, 0);
        const int status = test::statusOf(child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    }

    QTemporaryDir dir;
    const QString folder = dir.path() + "/settings", home = dir.path() + "/home";
    const QString file = folder + "/Vennick.ini";
};

// Killed at each of its steps, the file reads as the old text or the new one,
// and after that read holds exactly that text: the old one wherever the file
// holds neither whole.
TEST_F(WholeFileTest, AWriteInPlaceKilledAtAnyStepLeavesTheOldTextOrTheNew) {
    const struct {
        const char* what;
        QByteArray old;
        QByteArray fresh;
    } texts[] = {
        {"longer", "[General]\nDLPATH=/old\n", "[General]\nDLPATH=/a longer new path\nSHPATH=/s\n"},
        {"shorter", "[General]\nDLPATH=/a longer old path\nSHPATH=/s\n", "[General]\nDLPATH=/new\n"},
    };
    const struct {
        InPlaceStep step;
        bool longerIsNew;
        bool shorterIsNew;
    } steps[] = {
        {InPlaceStep::KeepCopy, false, false}, {InPlaceStep::Reserve, false, false},
        {InPlaceStep::Write, false, false},    {InPlaceStep::Truncate, true, false},
        {InPlaceStep::Sync, true, true},       {InPlaceStep::DropCopy, true, true},
        {InPlaceStep::Done, true, true},
    };
    for (const auto& text : texts) {
        for (const auto& s : steps) {
            const std::string what = std::string(text.what) + ", step " + std::to_string(int(s.step));
            writeKilledAt(s.step, text.old, text.fresh);
            const HomeAt sameHome(home);
            const bool isNew = text.what == std::string("longer") ? s.longerIsNew : s.shorterIsNew;
            const QByteArray expected = isNew ? text.fresh : text.old;
            EXPECT_EQ(readRegularFile(path()), expected) << what;
            EXPECT_EQ(test::readBytes(file), expected) << what;
            EXPECT_EQ(test::filesBelow(cache(home)), QStringList()) << what;
        }
    }
}

// A file torn by a write in place, then changed before the next read: the
// kept copy is put back over the torn text it was made for and nothing else.
// What a kill in the middle of keeping the copy left in the cache goes too.
TEST_F(WholeFileTest, AKeptCopyIsPutBackOnlyOverTheTornTextItWasMadeFor) {
    const QByteArray old = "[General]\nDLPATH=/a longer old path\nSHPATH=/s\n";
    const QByteArray fresh = "[General]\nDLPATH=/new\n";
    const QByteArray torn = fresh + old.mid(fresh.size());
    const QByteArray edited = "[General]\nDLPATH=/edited by hand\n";
    const QString otherHome = dir.path() + "/other home";
    const struct {
        const char* what;
        // Changes the torn file, and gives what it should then read as.
        std::function<std::optional<QByteArray>()> since;
        QString readingHome;
    } table[] = {
        {"nothing", [&] { return std::optional(old); }, home},
        {"edited in place",
         [&] {
             test::writeBytes(file, edited);
             return std::optional(edited);
         },
         home},
        {"edited and made read-only",
         [&] {
             test::writeBytes(file, edited);
             test::setMode(file, 0444);
             return std::optional(edited);
         },
         home},
        {"replaced by QSettings",
         [&] {
             test::setMode(folder, 0755);
             QSettings(file, QSettings::IniFormat).setValue("DLPATH", "/theirs");
             return std::optional(test::readBytes(file));
         },
         home},
        {"deleted and written anew",
         [&] {
             test::setMode(folder, 0755);
             QFile::remove(file);
             EXPECT_EQ(replaceFileContents(path(), "[General]\nDLPATH=/anew\n"), FileReplaceResult::Replaced);
             return std::optional<QByteArray>("[General]\nDLPATH=/anew\n");
         },
         home},
        {"nothing, read with another cache folder", [&] { return std::optional(old); }, otherHome},
        {"nothing, its copy lost",
         [&] {
             QDir(cache(home)).removeRecursively();
             return std::optional<QByteArray>();
         },
         home},
    };
    for (const auto& c : table) {
        writeKilledAt(InPlaceStep::Truncate, old, fresh);
        ASSERT_EQ(test::readBytes(file), torn) << c.what;
        const QStringList kept = test::filesBelow(cache(home));
        ASSERT_EQ(kept.size(), 1) << c.what;
        const std::optional<QByteArray> expected = c.since();
        QDir().mkpath(cache(c.readingHome));
        test::writeBytes(cache(c.readingHome) + "/" + kept[0] + ".new-abcd1234", "left by a kill");
        {
            const HomeAt reading(c.readingHome);
            EXPECT_EQ(readRegularFile(path()), expected) << c.what;
        }
        EXPECT_EQ(test::readBytes(file), expected.value_or(torn)) << c.what;
        EXPECT_EQ(test::filesBelow(cache(home)), QStringList()) << c.what;
        EXPECT_EQ(test::filesBelow(cache(otherHome)), QStringList()) << c.what;
        test::setMode(file, 0666);
        QFile::remove(file);
        QDir(cache(home)).removeRecursively();
        QDir(cache(otherHome)).removeRecursively();
    }
}

} // namespace
} // namespace ostrilo
