// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/postpet_search.h"
#include "support/wine_homes.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <iconv.h>

namespace ostrilo {
namespace {

using test::WineHome;

// The text in another codeset, as Wine writes names under such a locale.
QByteArray encoded(const QString& text, const char* codeset) {
    const QByteArray utf8 = text.toUtf8();
    // iconv_open takes the target codeset first and the source second.
    iconv_t convert = ::iconv_open(codeset, "UTF-8");
    EXPECT_NE(convert, iconv_t(-1)) << codeset;
    // Four output bytes for each UTF-8 byte is more than these codesets need, so the conversion
    // does not stop for lack of room.
    QByteArray out(utf8.size() * 4, '\0');
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char* at = out.data();
    size_t outLeft = size_t(out.size());
    EXPECT_NE(::iconv(convert, &in, &inLeft, &at, &outLeft), size_t(-1)) << codeset;
    ::iconv_close(convert);
    // iconv lowers outLeft by what it wrote. おやつ is 9 bytes in UTF-8, which gives a buffer of 36;
    // in EUC-JP it takes 6, leaving 30, and the cut keeps 36 - 30 = 6.
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

// Drops the drive_c path and the slash after it, so "/p/drive_c/real" becomes "real". The prefix
// is cut by length and not checked, and the order of the search is kept.
QStringList foundBelow(const PostPetSearchResult& result, const QString& driveC) {
    QStringList folders;
    for (const FoundPostPet& found : result.found)
        folders.append(found.folder.mid(driveC.size() + 1));
    return folders;
}

// The members build on each other in the order they are declared. driveC is resolved because
// foundBelow cuts by its length: a temporary folder reached through a link would otherwise have a
// path of another length than the found folders.
class PostPetSearchTest : public testing::Test {
protected:
    WineHome home;
    QString prefix = home.makePrefix(home.path(".wine"));
    QString driveC = resolvedPath(prefix + "/drive_c");
    QList<WinePrefix> prefixes() const { return {{"Wine", ".wine", resolvedPath(prefix)}}; }
};

TEST_F(PostPetSearchTest, EachKindFolderInEachCodesetMarksPostPet) {
    for (const QString& kind :
         {QStringLiteral("おやつ"), QStringLiteral("プラグインフォルダ"), QStringLiteral("エキストラゲスト")})
        for (const char* codeset : {"UTF-8", "EUC-JP", "SHIFT_JIS"}) {
            // The encoded name goes through textFromBytes, so the folder on disk has the codeset's
            // own bytes, which for EUC-JP and SHIFT_JIS are not UTF-8.
            WineHome::makeFolders(driveC + "/Program Files/PostPet/" + textFromBytes(encoded(kind, codeset)));
            const PostPetSearchResult result = searchForPostPet(prefixes(), {});
            EXPECT_EQ(foundBelow(result, driveC), QStringList{"Program Files/PostPet"})
                << kind.toStdString() << " " << codeset;
            // value(0) gives an empty entry when nothing was found, so a failed search is reported
            // here and does not index past the list.
            EXPECT_EQ(result.found.value(0).windowsFolder, "C:\\Program Files\\PostPet");
            EXPECT_TRUE(result.complete);
            // Taken away after each round; a folder left from an earlier kind or codeset would
            // mark PostPet for the next.
            QDir(driveC + "/Program Files").removeRecursively();
        }
}

TEST_F(PostPetSearchTest, NamesAreKeptAsWineWroteThem) {
    // EUC-JP bytes all the way down, and a path with spaces and Japanese.
    const QString euc = textFromBytes(encoded(QStringLiteral("ポストペット"), "EUC-JP"));
    WineHome::makeFolders(driveC + "/" + euc + "/" +
                          textFromBytes(encoded(QStringLiteral("おやつ"), "EUC-JP")));
    home.makePostPet(prefix, "Program Files (x86)/ソネット 株式会社/PostPet V3");
    // A kind name that is only a file marks nothing.
    WineHome::makeFolders(driveC + "/notes");
    test::touch(driveC + "/notes/おやつ");
    const PostPetSearchResult result = searchForPostPet(prefixes(), {});
    QStringList folders = foundBelow(result, driveC);
    // Both lists are sorted because this test does not depend on the order in which the search
    // meets the folders.
    folders.sort();
    QStringList expected{"Program Files (x86)/ソネット 株式会社/PostPet V3", euc};
    expected.sort();
    EXPECT_EQ(folders, expected);
    for (const FoundPostPet& found : result.found) {
        if (found.folder.endsWith(euc)) {
            // Compared as bytes, so a name turned into replacement characters or into UTF-8 on the
            // way would not match.
            EXPECT_EQ(bytesFromText(found.windowsFolder),
                      "C:\\" + encoded(QStringLiteral("ポストペット"), "EUC-JP"));
        }
    }
}

// The traps of a real prefix: z: is the root, a user's folders are links out
// of drive_c, a link may loop, a folder may be unreadable.
TEST_F(PostPetSearchTest, LinksOutOfDriveCAndLoopsAreNotFollowed) {
    const QString outside = home.path("outside");
    WineHome::makeFolders(outside + "/PostPet/おやつ");
    WineHome::makeFolders(driveC + "/users/me");
    WineHome::link(outside, driveC + "/users/me/Desktop");
    // Following this link would take the search through the whole file system.
    WineHome::link("/", driveC + "/root");
    // The target is relative to the link's own folder, so users/me/loop leads back to users.
    WineHome::link("..", driveC + "/users/me/loop");
    WineHome::link(driveC + "/users", driveC + "/users/me/again");
    home.makePostPet(prefix, "real");
    // This one stays inside drive_c; followed, it would list the same PostPet folder a second
    // time.
    WineHome::link(driveC + "/real", driveC + "/users/me/shortcut");
    const PostPetSearchResult result = searchForPostPet(prefixes(), {});
    EXPECT_EQ(foundBelow(result, driveC), QStringList{"real"}) << "each folder once, none outside";
    EXPECT_TRUE(result.complete);
}

TEST_F(PostPetSearchTest, UnreadableFoldersArePassedOver) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    home.makePostPet(prefix, "locked/PostPet");
    home.makePostPet(prefix, "open/PostPet");
    ASSERT_EQ(::chmod(bytesFromText(driveC + "/locked").constData(), 0), 0);
    const PostPetSearchResult result = searchForPostPet(prefixes(), {});
    ::chmod(bytesFromText(driveC + "/locked").constData(), 0755);
    EXPECT_EQ(foundBelow(result, driveC), QStringList{"open/PostPet"});
    // Being shut out of a folder does not count as an unfinished search; running out of time or
    // being stopped does, as the next test shows.
    EXPECT_TRUE(result.complete);
}

TEST_F(PostPetSearchTest, DepthAndTimeAreBounded) {
    home.makePostPet(prefix, "a/b/c/PostPet");
    // The inner folder lies four deep, within the first limit below, so its absence there comes
    // from the search not entering a PostPet folder it has found.
    home.makePostPet(prefix, "a/PostPet/おやつ/PostPet");
    EXPECT_EQ(foundBelow(searchForPostPet(prefixes(), {4, std::chrono::seconds(4)}), driveC),
              QStringList({"a/PostPet", "a/b/c/PostPet"}))
        << "nothing below a PostPet folder";
    EXPECT_EQ(foundBelow(searchForPostPet(prefixes(), {3, std::chrono::seconds(4)}), driveC),
              QStringList{"a/PostPet"})
        << "a/b/c/PostPet lies four deep";
    // A time limit below zero is over before the search starts, so the outcome does not depend on
    // the machine's speed.
    const PostPetSearchResult late = searchForPostPet(prefixes(), {6, std::chrono::milliseconds(-1)});
    EXPECT_FALSE(late.complete);
    EXPECT_TRUE(late.found.isEmpty());
    // The flag is set before the search begins, so no second thread and no timing is needed.
    std::atomic<bool> stop{true};
    EXPECT_FALSE(searchForPostPet(prefixes(), {}, &stop).complete);
}

TEST(PostPetLabelTest, ToolPrefixAndWindowsForm) {
    const FoundPostPet found{
        {"Bottles", "PostPet2001", "/b"}, "/b/drive_c/Program Files/PostPet", "C:\\Program Files\\PostPet"};
    EXPECT_EQ(foundFolderLabel(found), "Bottles · PostPet2001 — C:\\Program Files\\PostPet");
    FoundPostPet noDrive = found;
    // Without a Windows form the label falls back to the folder's own path.
    noDrive.windowsFolder.clear();
    EXPECT_EQ(foundFolderLabel(noDrive), "Bottles · PostPet2001 — /b/drive_c/Program Files/PostPet");
}

TEST(PostPetSearchThreadTest, FindsInTheBackgroundAndStopsWhenDestroyed) {
    WineHome home;
    const QString prefix = home.makePrefix(home.path(".local/share/bottles/bottles/PostPet2001"));
    home.makePostPet(prefix, "Program Files/PostPet");
    {
        PostPetSearch search;
        // The spy is connected before the start, so the signal cannot come unseen.
        QSignalSpy finished(&search, &PostPetSearch::finished);
        ASSERT_TRUE(search.start(home.places()));
        EXPECT_FALSE(search.start(home.places())) << "one search at a time";
        ASSERT_TRUE(finished.wait(10000));
        ASSERT_EQ(search.result().found.size(), 1);
        EXPECT_EQ(foundFolderLabel(search.result().found[0]),
                  "Bottles · PostPet2001 — C:\\Program Files\\PostPet");
        EXPECT_EQ(search.result().prefixes.size(), 1);
    }
    PostPetSearch destroyedWhileRunning;
    // Leaving the test destroys the search, perhaps in mid-run. It is declared after `home`, so it
    // goes first and the folders are still there while it stops.
    destroyedWhileRunning.start(home.places());
}

// A prefix made by Wine itself, its PostPet folders made through Wine.
TEST(PostPetRealPrefixTest, WinebootPrefix) {
    const QString wine = QStandardPaths::findExecutable("wine");
    if (wine.isEmpty() || QStandardPaths::findExecutable("wineboot").isEmpty())
        GTEST_SKIP() << "wine is not installed; the real prefix is not tried";
    WineHome home;
    const QString prefix = home.path(".wine");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME and WINEPREFIX both point into the test's own folder, which keeps the user's real
    // prefix out of it.
    environment.insert("HOME", home.home());
    environment.insert("WINEPREFIX", prefix);
    environment.insert("WINEDEBUG", "-all");
    // An empty load order turns these two libraries off, so making the prefix does not ask to
    // install Mono or Gecko.
    environment.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");
    environment.remove("DISPLAY");
    const auto run = [&](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        // Three minutes for each program, since making a new prefix can be slow.
        EXPECT_TRUE(process.waitForFinished(180000)) << program.toStdString();
        return process.exitCode();
    };
    ASSERT_EQ(run("wineboot", {"-i"}), 0);
    EXPECT_EQ(run(wine, {"cmd", "/c", "mkdir", "C:\\Program Files\\PostPet\\おやつ"}), 0);
    // Waits for the Wine server to end, so that nothing is still at work in the prefix when the
    // search reads it.
    run("wineserver", {"-w"});
    const PostPetSearchResult result =
        searchForPostPet(findWinePrefixes({home.home(), {}, {}, prefix, {}}), {});
    ASSERT_EQ(result.found.size(), 1);
    EXPECT_EQ(result.found[0].windowsFolder, "C:\\Program Files\\PostPet");
}

} // namespace
} // namespace ostrilo
