// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/name_text.h"
#include "support/qt_printers.h"
#include "windows/start/command_line.h"

#include <gtest/gtest.h>

namespace ostrilo {
namespace {

using Request = CommandLine::Request;

// Each row gives arguments and the full result expected for them, read against the folder /start.
// Members left out at the end of a row keep their defaults, so a row also checks that no undo
// number or preview was set by mistake.
TEST(CommandLineTest, ReadsRequestsAndArchives) {
    struct Case {
        QByteArrayList arguments;
        Request request;
        QStringList archives;
        QString refusal;
        qint64 undoRun = 0;
        QString previewArchive;
        // Empty when no entry was named, which keeps that case apart from an entry whose name is
        // an empty string.
        std::optional<QString> previewEntry;
    };
    // Help and version win over everything else, even an unknown option or a complete --undo.
    // Otherwise an unknown option is reported first, by the first one found. Relative names are
    // joined to the folder without tidying, so ../c.zip becomes /start/../c.zip, and after -- even
    // --help is a file name. --undo takes the next argument as its number whatever it looks like,
    // and refuses 0, negatives, trailing letters and values too large for 64 bits.
    const Case table[] = {
        {{}, Request::OpenWindow, {}, {}},
        {{"a.zip", "/elsewhere/b.zip", "../c.zip"},
         Request::OpenWindow,
         {"/start/a.zip", "/elsewhere/b.zip", "/start/../c.zip"},
         {}},
        {{"--version"}, Request::ShowVersion, {}, {}},
        {{"a.zip", "--help"}, Request::ShowHelp, {}, {}},
        {{"-h"}, Request::ShowHelp, {}, {}},
        {{"--frobnicate", "--version"}, Request::ShowVersion, {}, {}},
        {{"a.zip", "--frobnicate", "-x"}, Request::Refuse, {}, "不明なオプションです: --frobnicate"},
        {{"--", "--help", "-"}, Request::OpenWindow, {"/start/--help", "/start/-"}, {}},
        {{"--history"}, Request::ShowHistory, {}, {}},
        {{"--undo", "12"}, Request::Undo, {}, {}, 12},
        {{"--undo=7"}, Request::Undo, {}, {}, 7},
        {{"--undo", "12", "--help"}, Request::ShowHelp, {}, {}},
        {{"--undo"}, Request::Refuse, {}, "--undo には --history が表示する回の番号を付けてください"},
        {{"--undo", "0"}, Request::Refuse, {}, "--undo には --history が表示する回の番号を付けてください"},
        {{"--undo", "-3"}, Request::Refuse, {}, "--undo には --history が表示する回の番号を付けてください"},
        {{"--undo", "1x"}, Request::Refuse, {}, "--undo には --history が表示する回の番号を付けてください"},
        {{"--undo", "99999999999999999999"},
         Request::Refuse,
         {},
         "--undo には --history が表示する回の番号を付けてください"},
        {{"--undo", "a.zip"},
         Request::Refuse,
         {},
         "--undo には --history が表示する回の番号を付けてください"},
        {{"--history", "--undo", "3"}, Request::Refuse, {}, "--history と --undo は一緒に使えません"},
        {{"--history", "--history"}, Request::Refuse, {}, "--history と --history は一緒に使えません"},
        {{"--history", "a.zip"}, Request::Refuse, {}, "--history にはアーカイブを指定できません"},
        {{"a.zip", "--undo", "3"}, Request::Refuse, {}, "--undo にはアーカイブを指定できません"},
        {{"--history", "--frobnicate"}, Request::Refuse, {}, "不明なオプションです: --frobnicate"},
        {{"--preview", "a.zip"}, Request::Preview, {}, {}, 0, "/start/a.zip"},
        // The entry is a name in the archive, kept as given.
        {{"--preview", "a.zip", "docs/readme.txt"},
         Request::Preview,
         {},
         {},
         0,
         "/start/a.zip",
         "docs/readme.txt"},
        {{"--preview", "--", "-a.zip"}, Request::Preview, {}, {}, 0, "/start/-a.zip"},
        {{"--preview"}, Request::Refuse, {}, "--preview にはアーカイブ1つと、多くて1つの項目名を指定します"},
        {{"--preview", "a.zip", "b", "c"},
         Request::Refuse,
         {},
         "--preview にはアーカイブ1つと、多くて1つの項目名を指定します"},
        {{"--preview", "a.zip", "--history"},
         Request::Refuse,
         {},
         "--preview と --history は一緒に使えません"},
        {{"--find-postpet"}, Request::FindPostPet, {}, {}},
        {{"--find-postpet", "a.zip"}, Request::Refuse, {}, "--find-postpet にはアーカイブを指定できません"},
        {{"--find-postpet", "--history"},
         Request::Refuse,
         {},
         "--find-postpet と --history は一緒に使えません"},
    };
    for (const Case& c : table) {
        const CommandLine line = readCommandLine(c.arguments, "/start");
        // The joined arguments label each failure. The checks are EXPECT and not ASSERT, so one
        // bad row does not hide the rows after it.
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.request, c.request) << what;
        EXPECT_EQ(line.archives, c.archives) << what;
        EXPECT_EQ(line.refusal, c.refusal) << what;
        EXPECT_EQ(line.undoRun, c.undoRun) << what;
        EXPECT_EQ(line.previewArchive, c.previewArchive) << what;
        EXPECT_EQ(line.previewEntry, c.previewEntry) << what;
    }
}

// The answer must not depend on whether the request is valid: --undo x and a bare --preview are
// refused, yet still need no window. An unknown option alone does not count, but after --history
// it leaves the answer at true.
TEST(CommandLineTest, WhatIsAnsweredOnTheTerminalNeedsNoDisplayEvenWhenRefused) {
    const std::pair<QByteArrayList, bool> table[] = {
        {{"--version"}, true},
        {{"--history"}, true},
        {{"--undo", "x"}, true},
        {{"--history", "-platform"}, true},
        {{"--preview", "a.zip"}, true},
        {{"--preview"}, true},
        {{"--find-postpet"}, true},
        {{"-platform", "xcb"}, false},
        {{"a.zip"}, false},
    };
    for (const auto& [arguments, windowless] : table)
        EXPECT_EQ(readCommandLine(arguments, "/start").windowless, windowless)
            << arguments.join(' ').toStdString();
}

// Files to remove have a list of their own, apart from the archives, but follow the same path
// rules: relative names are joined to /start and absolute ones are kept.
TEST(CommandLineTest, ReadsTheInstalledListAndRemoval) {
    struct Case {
        QByteArrayList arguments;
        Request request;
        QStringList removeFiles;
        bool anyway;
        QString refusal;
    };
    // --force may stand before --remove, but without it the command is refused, whether
    // --installed or a plain archive comes along. After -- a name may start with a dash.
    const Case table[] = {
        {{"--installed"}, Request::ShowInstalled, {}, false, {}},
        {{"--remove", "a.pac", "/pp/おやつ/b.pac"},
         Request::Remove,
         {"/start/a.pac", "/pp/おやつ/b.pac"},
         false,
         {}},
        {{"--force", "--remove", "--", "-a.pac"}, Request::Remove, {"/start/-a.pac"}, true, {}},
        {{"--remove"}, Request::Refuse, {}, false, "--remove には削除するファイルを指定します"},
        {{"--installed", "a.pac"}, Request::Refuse, {}, false, "--installed にはアーカイブを指定できません"},
        {{"--installed", "--force"}, Request::Refuse, {}, false, "--force は --remove と一緒に使います"},
        {{"--force", "a.zip"}, Request::Refuse, {}, false, "--force は --remove と一緒に使います"},
        {{"--remove", "a.pac", "--history"},
         Request::Refuse,
         {},
         false,
         "--remove と --history は一緒に使えません"},
    };
    for (const Case& c : table) {
        const CommandLine line = readCommandLine(c.arguments, "/start");
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.request, c.request) << what;
        EXPECT_EQ(line.removeFiles, c.removeFiles) << what;
        // The flag is expected only for a removal that is accepted. A refused command must leave
        // it off, even when --force was among its arguments.
        EXPECT_EQ(line.removeAnyway, c.anyway && c.request == Request::Remove) << what;
        EXPECT_EQ(line.refusal, c.refusal) << what;
        // Holds for refused rows too: the a.zip given with --force and the a.pac given with
        // --installed must not be left behind as archives to open.
        EXPECT_TRUE(line.archives.isEmpty()) << what;
        // Accepted requests here must need no window. For refused ones either answer passes, as
        // this table does not settle it.
        EXPECT_TRUE(line.windowless || c.request == Request::Refuse) << what;
    }
}

TEST(CommandLineTest, AnArchiveNameThatIsNotUtf8KeepsItsBytes) {
    // The first byte, 0x82, cannot start a UTF-8 character, so plain decoding would replace it and
    // the file could no longer be found by its name.
    const CommandLine line = readCommandLine({"\x82\xA0.zip"}, "/start");
    ASSERT_EQ(line.archives.size(), 1);
    // The text is turned back into bytes for the comparison, since what counts is that the trip
    // through QString loses nothing. The size is asserted first because front() needs an element.
    EXPECT_EQ(bytesFromText(line.archives.front()), "/start/\x82\xA0.zip");
}

TEST(CommandLineTest, VersionAndUsageTexts) {
    // The version is written out in full, so this line has to change together with the program's
    // version.
    EXPECT_EQ(versionText(), "Ostrilo 1.12");
    // The sources' language; the session's is checked on the real program.
    EXPECT_TRUE(usageText().startsWith("使い方: ostrilo [アーカイブ...]\n"));
}

} // namespace
} // namespace ostrilo
