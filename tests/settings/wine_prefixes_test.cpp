// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/wine_prefixes.h"
#include "support/wine_homes.h"

#include <gtest/gtest.h>

namespace ostrilo {
namespace {

using test::WineHome;

// "tool · name · path below the home" for each prefix, in order.
QStringList described(const QList<WinePrefix>& prefixes, const WineHome& home) {
    QStringList lines;
    // The root is resolved because the prefixes are expected with their links resolved, and its
    // length is used to cut them. With root "/tmp/x/home", 11 characters, mid(12) drops the slash
    // too and turns "/tmp/x/home/.wine" into ".wine".
    const QString root = resolvedPath(home.home());
    for (const WinePrefix& prefix : prefixes)
        lines.append(prefix.tool + " · " + prefix.name + " · " + prefix.path.mid(root.size() + 1));
    return lines;
}

// Each row fills a home and may adjust the places; the list found must then match exactly, so both
// the order and the absence of extra prefixes are checked.
TEST(WinePrefixesTest, EachToolsPlaces) {
    const struct {
        const char* what;
        // The places come by reference and already hold the defaults, so a row sets only what
        // stands for an environment variable.
        std::function<void(const WineHome&, WinePlaces&)> make;
        QStringList expected;
    } table[] = {
        {"Wine's own",
         [](const WineHome& h, WinePlaces&) { h.makePrefix(h.path(".wine")); },
         {"Wine · .wine · .wine"}},
        {"WINEPREFIX instead of ~/.wine",
         [](const WineHome& h, WinePlaces& p) {
             // Both prefixes exist but only the named one is expected, so the default must give
             // way rather than be listed second.
             h.makePrefix(h.path(".wine"));
             p.winePrefix = h.makePrefix(h.path("other/pp"));
         },
         {"Wine · pp · other/pp"}},
        {"winetricks",
         [](const WineHome& h, WinePlaces&) { h.makePrefix(h.path(".local/share/wineprefixes/postpet")); },
         {"winetricks · postpet · .local/share/wineprefixes/postpet"}},
        {"WINE_PREFIXES",
         [](const WineHome& h, WinePlaces& p) {
             h.makePrefix(h.path("tricks/a"));
             // This names the folder that holds prefixes, not a prefix itself, so the result is
             // its child "a".
             p.winePrefixes = h.path("tricks");
         },
         {"winetricks · a · tricks/a"}},
        {"Bottles, native and Flatpak, and a folder that is no prefix",
         [](const WineHome& h, WinePlaces&) {
             h.makePrefix(h.path(".local/share/bottles/bottles/PostPet2001"));
             h.makePrefix(h.path(".var/app/com.usebottles.bottles/data/bottles/bottles/Flat"));
             // Without drive_c or the other parts of a prefix, this folder must not appear in the
             // expected list.
             WineHome::makeFolders(h.path(".local/share/bottles/bottles/Empty"));
         },
         {"Bottles · PostPet2001 · .local/share/bottles/bottles/PostPet2001",
          "Bottles · Flat · .var/app/com.usebottles.bottles/data/bottles/bottles/Flat"}},
        {"Bottles' custom_bottles_path",
         [](const WineHome& h, WinePlaces&) {
             h.makePrefix(h.path("custom bottles/ポストペット"));
             // The path goes through single-quoted YAML as UTF-8, which puts both the space and
             // the Japanese name to the test.
             WineHome::write(h.path(".local/share/bottles/data.yml"),
                             "recent_bottles: []\ncustom_bottles_path: '" +
                                 h.path("custom bottles").toUtf8() + "'\n");
         },
         {"Bottles · ポストペット · custom bottles/ポストペット"}},
        {"Lutris: a game's prefix, quoted or not, with ~, and ~/Games",
         [](const WineHome& h, WinePlaces&) {
             h.makePrefix(h.path("lutris prefixes/postpet"));
             h.makePrefix(h.path("elsewhere/pp2"));
             h.makePrefix(h.path("Games/some-game"));
             // The listed name comes from the prefix folder, "postpet", not from the file name
             // "postpet-1". The exe and version lines around the prefix key must not be taken for
             // it.
             WineHome::write(h.path(".config/lutris/games/postpet-1.yml"),
                             "game:\n  exe: x.exe\n  prefix: \"" +
                                 h.path("lutris prefixes/postpet").toUtf8() + "\"\nwine:\n  version: x\n");
             // Unquoted this time and in the data folder instead of the config folder. The ~ has
             // to become the home in the places for "elsewhere/pp2" to come out.
             WineHome::write(h.path(".local/share/lutris/games/pp2.yml"),
                             "game:\n  prefix: ~/elsewhere/pp2\n");
         },
         {"Lutris · postpet · lutris prefixes/postpet", "Lutris · pp2 · elsewhere/pp2",
          "Lutris · some-game · Games/some-game"}},
        {"PlayOnLinux and CrossOver",
         [](const WineHome& h, WinePlaces&) {
             h.makePrefix(h.path(".PlayOnLinux/wineprefix/PostPet"));
             h.makePrefix(h.path(".cxoffice/PostPet"));
         },
         {"PlayOnLinux · PostPet · .PlayOnLinux/wineprefix/PostPet",
          "CrossOver · PostPet · .cxoffice/PostPet"}},
        {"a prefix named twice is listed once, by the first tool",
         [](const WineHome& h, WinePlaces& p) {
             // This folder can be reached both as the named prefix and as a child of ~/Games,
             // which the Lutris row shows is searched too.
             h.makePrefix(h.path("Games/pp"));
             p.winePrefix = h.path("Games/pp");
         },
         {"Wine · pp · Games/pp"}},
    };
    for (const auto& c : table) {
        // A new home for each row keeps one row's prefixes out of the next row's result.
        WineHome home;
        WinePlaces places = home.places();
        c.make(home, places);
        EXPECT_EQ(described(findWinePrefixes(places), home), c.expected) << c.what;
    }
}

// Steam's library file has had two forms; both name libraries beside the
// Steam folder itself, each with its Proton prefixes.
TEST(WinePrefixesTest, SteamLibrariesInBothForms) {
    // STEAM and LIBRARY are placeholders, since the real paths are known only once the home
    // exists.
    const struct {
        const char* what;
        QByteArray vdf;
    } table[] = {
        {"new form", "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\tSTEAM\n\t\t\"label\"\t\t\"\"\n"
                     "\t\t\"apps\"\n\t\t{\n\t\t\t\"1\"\t\t\"2\"\n\t\t}\n\t}\n"
                     "\t\"1\"\n\t{\n\t\t\"path\"\t\tLIBRARY\n\t}\n}\n"},
        {"old form", "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1600000000\"\n"
                     "\t\"ContentStatsID\"\t\t\"-1234\"\n\t\"1\"\t\tLIBRARY\n}\n"},
    };
    for (const auto& c : table) {
        WineHome home;
        const QString steam = home.path(".local/share/Steam");
        const QString library = home.path("games disk/SteamLibrary");
        // The expected name is the numbered folder, 228980, as the last folder is "pfx" for every
        // game.
        home.makePrefix(steam + "/steamapps/compatdata/228980/pfx");
        home.makePrefix(library + "/steamapps/compatdata/2001/pfx");
        // A numbered folder with no pfx inside must be skipped.
        WineHome::makeFolders(library + "/steamapps/compatdata/0");
        WineHome::makeFolders(home.path(".steam"));
        // The same Steam folder is now reachable by two paths, yet 228980 is expected only once.
        WineHome::link(steam, home.path(".steam/steam"));
        QByteArray vdf = c.vdf;
        // The replacement is case-sensitive, so "LibraryFolders" stays as it is. The old form has
        // no STEAM; there the Steam folder's own prefix must be found without being named in the
        // file.
        vdf.replace("STEAM", "\"" + steam.toUtf8() + "\"").replace("LIBRARY", "\"" + library.toUtf8() + "\"");
        WineHome::write(steam + "/steamapps/libraryfolders.vdf", vdf);
        EXPECT_EQ(
            described(findWinePrefixes(home.places()), home),
            QStringList({"Steam Proton · 228980 · .local/share/Steam/steamapps/compatdata/228980/pfx",
                         "Steam Proton · 2001 · games disk/SteamLibrary/steamapps/compatdata/2001/pfx"}))
            << c.what;
    }
}

TEST(WinePrefixesTest, NoHomeAndNoToolsFindNothing) {
    // Default places, with no home given, must yield an empty list.
    EXPECT_TRUE(findWinePrefixes({}).isEmpty());
    WineHome home;
    EXPECT_TRUE(findWinePrefixes(home.places()).isEmpty());
}

TEST(WinePrefixesTest, DrivesAndWindowsPaths) {
    WineHome home;
    const QString prefix = resolvedPath(home.makePrefix(home.path("bottles/日本 語")));
    WineHome::makeFolders(home.path("cd"));
    WineHome::link(home.path("cd"), prefix + "/dosdevices/d:");
    // The target "gone" is never made, so E must be missing from the drives.
    WineHome::link(home.path("gone"), prefix + "/dosdevices/e:");
    // A double colon marks a device link in Wine, not a drive, so this must neither add a letter
    // nor replace C.
    WineHome::link("/dev/null", prefix + "/dosdevices/c::");
    const QList<WineDrive> drives = wineDrives(prefix);
    QStringList letters;
    for (const WineDrive& drive : drives)
        letters.append(QString(drive.letter) + "=" + drive.folder);
    // The relative link "../drive_c" comes back as a full path, and the lower-case link names as
    // capital letters.
    EXPECT_EQ(letters,
              QStringList({"C=" + prefix + "/drive_c", "D=" + resolvedPath(home.path("cd")), "Z=/"}));

    // Z covers the whole file system, so a folder in drive_c or cd matches two drives and the
    // closer one must win. Some of these folders are never made: the answer depends on the path
    // alone.
    const struct {
        QString folder;
        QString windows;
    } table[] = {
        {prefix + "/drive_c", "C:\\"},
        {prefix + "/drive_c/Program Files/PostPet", "C:\\Program Files\\PostPet"},
        // Inside the prefix but outside drive_c: only z: leads there.
        {prefix + "/dosdevices", "Z:" + QString(prefix + "/dosdevices").replace('/', '\\')},
        {resolvedPath(home.path("cd")) + "/ポストペット", "D:\\ポストペット"},
        {"/usr", "Z:\\usr"},
    };
    for (const auto& c : table)
        EXPECT_EQ(windowsPath(drives, c.folder), c.windows) << c.folder.toStdString();
    // With no drives nothing leads to the folder, and the result is empty.
    EXPECT_EQ(windowsPath({}, "/usr"), QString());
}

TEST(WinePrefixesTest, APrefixNeverStartedHasItsDriveCAsC) {
    WineHome home;
    // Only drive_c is made, with no dosdevices folder to read links from.
    WineHome::makeFolders(home.path(".wine/drive_c"));
    const QList<WineDrive> drives = wineDrives(home.path(".wine"));
    // An assertion that ends the test here, because drives[0] below needs an entry. Exactly one
    // also means that no Z is made up.
    ASSERT_EQ(drives.size(), 1);
    EXPECT_EQ(drives[0].letter, 'C');
    EXPECT_EQ(windowsPath(drives, resolvedPath(home.path(".wine/drive_c")) + "/PostPet"), "C:\\PostPet");
}

} // namespace
} // namespace ostrilo
