// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "base/paths.h"
#include "history/journal_fixture.h"
#include "support/write_limits.h"

#include <QDateTime>
#include <unistd.h>

namespace ostrilo {
namespace {

using Outcome = UndoStep::Outcome;
using test::Contents;
using test::contentsOf;

// Runs are recorded in a journal by installing files, then undone, and the tests compare the
// reported outcomes with the bytes left on disk and the old bytes still kept. The order is to set
// up what stood before, install, possibly change the file from outside, then undo. The fixture's
// journal is shared by all steps of a test, so a loop that reuses one file forgets its runs before
// the next round. Later tests cover odd file names, a folder that refuses writes, and the
// forgetting and listing of runs.
class JournalUndoTest : public test::JournalFixture {};

// Runs 1, 2, 3 each replace one file in turn; undoing them in any order
// leaves, after each undo, what the newest run not yet undone wrote, or the
// original once all are undone. An undo finds a later run still standing
// (K: it takes over what stood before) or puts back the file (P: the bytes
// of the run before, or no file where there was none).
TEST_F(JournalUndoTest, OverlappingRunsUndoneInEveryOrder) {
    struct Case {
        std::vector<int> runs;  // how many runs, numbered from 1
        std::vector<int> order; // the order of undoing
        const char* outcomes;   // K or P per undo
    };
    // Both orders of two runs and all six of three. In {1, 3, 2}, undoing 1 leaves run 3's bytes
    // (K), undoing 3 brings back run 2's (P), and undoing 2 brings back the original (P), which it
    // can only do because run 1 handed it on.
    const Case table[] = {
        {{1, 2}, {1, 2}, "KP"},        {{1, 2}, {2, 1}, "PP"},        {{1, 2, 3}, {1, 2, 3}, "KKP"},
        {{1, 2, 3}, {1, 3, 2}, "KPP"}, {{1, 2, 3}, {2, 1, 3}, "KKP"}, {{1, 2, 3}, {2, 3, 1}, "KPP"},
        {{1, 2, 3}, {3, 1, 2}, "PKP"}, {{1, 2, 3}, {3, 2, 1}, "PPP"},
    };
    // Contents() stands for no file at all, so each order is tried over an existing file and over
    // an empty place.
    for (const Contents& original : {Contents("original"), Contents()}) {
        for (const Case& c : table) {
            const std::string what = "order " + std::to_string(c.order[0]) + std::to_string(c.order[1]) +
                                     (c.order.size() > 2 ? std::to_string(c.order[2]) : "") +
                                     (original ? " over a file" : " of a new file");
            test::setContents(file(), original);
            std::map<int, qint64> numbers;
            std::map<int, QByteArray> written;
            for (const int run : c.runs) {
                written[run] = "written by run " + QByteArray::number(run);
                numbers[run] = install({{file(), written[run]}});
            }
            // The set is sorted by run number, so its last element is the newest run not yet
            // undone.
            std::set<int> standing(c.runs.begin(), c.runs.end());
            for (std::size_t i = 0; i < c.order.size(); ++i) {
                const int run = c.order[i];
                standing.erase(run);
                // After undoing 3 in the order 3, 1, 2 the set is {1, 2} and run 2's bytes are
                // expected; undoing 1 leaves {2}, and so the same bytes.
                const Contents expected = standing.empty() ? original : Contents(written[*standing.rbegin()]);
                const bool putBack = c.outcomes[i] == 'P';
                // Removed fits just one case: no run is left standing and there was no file at the
                // start. With a run still standing there are bytes to put back, even if the place
                // was empty at first.
                const Outcome put = expected || standing.size() > 0 ? Outcome::Restored : Outcome::Removed;
                EXPECT_EQ(undo(numbers[run]), std::vector<Outcome>{putBack ? put : Outcome::KeptByLater})
                    << what << ", undo " << i + 1;
                EXPECT_EQ(contentsOf(file()), expected) << what << ", undo " << i + 1;
            }
            // Nothing is left to undo, so nothing is kept.
            EXPECT_EQ(keptFiles(), QStringList()) << what;
            for (const JournalRun& run : journal->runs(0, 3))
                EXPECT_TRUE(run.undone) << what;
            // Run numbers differ from case to case, hence the map. Forgetting the runs keeps the
            // list read above down to those of the current case.
            for (const int run : c.runs)
                journal->forgetRun(numbers[run]);
        }
    }
}

// One file is new and one replaces another, so a single undo has to remove the first and restore
// the second. The steps are expected in the order of installing.
TEST_F(JournalUndoTest, NewFileIsRemovedAndARunOfSeveralFilesGoesBackWhole) {
    test::writeBytes(file("old.pac"), "old");
    const qint64 run = install({{file("new.pac"), "new"}, {file("old.pac"), "replacement"}});
    const std::vector<JournalFile> files = journal->files(run);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_FALSE(files[0].replaced);
    EXPECT_TRUE(files[1].replaced);
    EXPECT_EQ(files[1].destination, file("old.pac"));
    EXPECT_EQ(files[1].kindFolder, QStringLiteral("おやつ"));

    const UndoResult result = journal->undo(run);
    ASSERT_EQ(result.steps.size(), 2u);
    EXPECT_EQ(result.steps[0].destination, file("new.pac"));
    EXPECT_EQ(result.steps[0].outcome, Outcome::Removed);
    EXPECT_EQ(result.steps[1].outcome, Outcome::Restored);
    EXPECT_TRUE(result.complete());
    EXPECT_FALSE(QFile::exists(file("new.pac")));
    EXPECT_EQ(test::readBytes(file("old.pac")), "old");
    EXPECT_TRUE(journal->runs(0, 1)[0].undone);
    EXPECT_TRUE(journal->files(run)[0].undone);
    // A second undo has nothing more to do.
    EXPECT_EQ(undo(run), std::vector<Outcome>(2, Outcome::AlreadyUndone));
}

TEST_F(JournalUndoTest, NamesInAnyEncodingAreRecordedAndPutBack) {
    for (const test::OddName& odd : test::oddNames()) {
        // The odd bytes name both the folder and the file, so a name that is altered on its way
        // through the journal would miss the path at either level.
        const QString sub = joinPath(folder(), textFromBytes(odd.bytes));
        test::makeFolder(sub);
        const QString path = joinPath(sub, textFromBytes(odd.bytes + ".pac"));
        test::writeBytes(path, "old");
        const qint64 run = install({{path, "new"}});
        EXPECT_EQ(journal->files(run).at(0).destination, path) << odd.what;
        EXPECT_EQ(undo(run), std::vector<Outcome>{Outcome::Restored}) << odd.what;
        EXPECT_EQ(test::readBytes(path), "old") << odd.what;
    }
}

TEST_F(JournalUndoTest, FileChangedAfterTheRunIsLeftAndCanBeUndoneLater) {
    test::writeBytes(file(), "original");
    const qint64 run = install({{file(), "installed"}});
    // An edited file and a deleted one both count as changed: the undo leaves them as they are and
    // holds on to the original, so the run stays open for another try.
    for (const Contents& changed : {Contents("edited by the user"), Contents()}) {
        test::setContents(file(), changed);
        const UndoResult result = journal->undo(run);
        ASSERT_EQ(result.steps.size(), 1u);
        EXPECT_EQ(result.steps[0].outcome, Outcome::LeftChanged);
        EXPECT_FALSE(result.complete());
        EXPECT_EQ(contentsOf(file()), changed);
        EXPECT_EQ(keptFiles().size(), 1u);
    }
    // The last round left no file, so this one is newly made. Having the bytes the run installed
    // is enough for the undo to accept it.
    test::writeReplacing(file(), "installed");
    EXPECT_EQ(undo(run), std::vector<Outcome>{Outcome::Restored});
    EXPECT_EQ(test::readBytes(file()), "original");
}

// O; run 1 writes A; the user writes U; run 2 writes B. Undone in either
// order, the runs end with U, the user's change, and run 1 named as changed
// since: its undo cannot hand O to run 2, which gives back U.
TEST_F(JournalUndoTest, AChangeByTheUserBetweenTwoRunsStaysInEitherOrder) {
    const struct {
        bool firstRunFirst;
        std::vector<Outcome> first, second; // run 1's outcome, run 2's
    } table[] = {
        {true, {Outcome::LeftChanged}, {Outcome::Restored}},
        {false, {Outcome::LeftChanged}, {Outcome::Restored}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.firstRunFirst);
        test::writeReplacing(file(), "O");
        const qint64 first = install({{file(), "A"}});
        test::writeReplacing(file(), "U");
        const qint64 second = install({{file(), "B"}});
        // Undone first, run 1 finds that run 2 replaced U and not A, so it has no claim to pass
        // on. Undone last, it finds U on disk in place of its A. Both ways it reports LeftChanged.
        if (c.firstRunFirst) {
            EXPECT_EQ(undo(first), c.first);
            EXPECT_EQ(undo(second), c.second);
        } else {
            EXPECT_EQ(undo(second), c.second);
            EXPECT_EQ(undo(first), c.first);
        }
        EXPECT_EQ(contentsOf(file()), QByteArray("U"));
        EXPECT_EQ(journal->checkJournal(), QStringList());
        // Run 1 was not taken back, so it would still be in the journal when the next round writes
        // the same file.
        journal->forgetRun(first);
        journal->forgetRun(second);
    }
}

TEST_F(JournalUndoTest, ReplacedBytesArePutBackAsACopy) {
    test::writeBytes(file(), "original");
    const qint64 first = install({{file(), "first"}});
    const qint64 second = install({{file(), "second"}});
    const QStringList kept = keptFiles();
    ASSERT_EQ(kept.size(), 2u);
    QList<ino_t> keptInodes;
    // The inodes are noted before any undo, while both kept files are still there.
    for (const QString& name : kept)
        keptInodes.append(test::inodeOf(journalFolder() + "/kept/" + name));

    EXPECT_EQ(undo(second), std::vector<Outcome>{Outcome::Restored});
    EXPECT_EQ(test::readBytes(file()), "first");
    // A restored file sharing an inode with a kept one would let a later write in place change the
    // kept bytes too.
    EXPECT_FALSE(keptInodes.contains(test::inodeOf(file())));
    // An edit in place of the restored file leaves the kept bytes alone.
    test::writeBytes(file(), "first");
    // The edit wrote the same bytes, so run 1 still recognises its own file and does not report a
    // change.
    EXPECT_EQ(undo(first), std::vector<Outcome>{Outcome::Restored});
    EXPECT_EQ(test::readBytes(file()), "original");
}

TEST_F(JournalUndoTest, UndoIntoAReadOnlyFolderFailsKeepsEverythingAndCanBeRunAgain) {
    test::writeBytes(file("a.pac"), "original a");
    const qint64 run = install({{file("a.pac"), "new a"}, {file("b.pac"), "new b"}});
    // The unprivileged user owns everything but may not write the folder.
    journal.reset();
    test::PermissionsApply::handOver(QFile::encodeName(root.path()).toStdString());
    // Without write permission on the folder, no entry in it can be created, renamed or removed,
    // even by its owner.
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0555), 0);
    {
        // The change of user lasts for this block. The journal is opened and closed inside it,
        // because as a fixture member it would otherwise outlive the block.
        test::PermissionsApply asNobody;
        reopen();
        const UndoResult result = journal->undo(run);
        ASSERT_EQ(result.steps.size(), 2u);
        for (const UndoStep& step : result.steps) {
            EXPECT_EQ(step.outcome, Outcome::Failed) << step.destination.toStdString();
            EXPECT_EQ(step.reason, QStringLiteral("ﾌｧｲﾙへのｱｸｾｽが拒否されました"));
        }
        EXPECT_FALSE(result.complete());
        // The one kept file is the original of a.pac; b.pac was new and had nothing to keep.
        EXPECT_EQ(keptFiles().size(), 1u);
        EXPECT_FALSE(journal->runs(0, 1)[0].undone);
        journal.reset();
    }
    EXPECT_EQ(test::readBytes(file("a.pac")), "new a");
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
    {
        test::PermissionsApply asNobody;
        reopen();
        // The failed attempt left the run open, so the same call now finishes both files.
        EXPECT_EQ(undo(run), std::vector<Outcome>({Outcome::Restored, Outcome::Removed}));
        journal.reset();
    }
    EXPECT_EQ(test::readBytes(file("a.pac")), "original a");
    EXPECT_FALSE(QFile::exists(file("b.pac")));
    EXPECT_EQ(keptFiles(), QStringList());
}

TEST_F(JournalUndoTest, ForgottenRunsGiveTheirRoomBack) {
    test::writeBytes(file("a.pac"), QByteArray(200000, 'a'));
    test::writeBytes(file("b.pac"), QByteArray(200000, 'b'));
    const qint64 first = install({{file("a.pac"), "new a"}});
    const qint64 second = install({{file("b.pac"), "new b"}});
    const qint64 full = journal->spaceUsed();
    journal->forgetRun(first);
    // Each run keeps 200000 old bytes. Forgetting one should free about that much, and the bound
    // of 150000 leaves room for changes in the journal's own size.
    EXPECT_LT(journal->spaceUsed(), full - 150000);
    EXPECT_EQ(journal->runCount(), 1);
    EXPECT_EQ(journal->runs(0, 10)[0].number, second);
    EXPECT_TRUE(journal->files(first).empty());
    // What is forgotten can no longer be undone, and says so.
    EXPECT_THROW(journal->undo(first), Exception);
    // Forgetting drops the record and the old bytes but leaves the installed file alone.
    EXPECT_EQ(test::readBytes(file("a.pac")), "new a");

    // The run is seconds old, so a limit one minute back spares it and one a minute ahead takes
    // it. The minute either way allows for a slow test.
    journal->forgetBefore(QDateTime::currentDateTime().addSecs(-60));
    EXPECT_EQ(journal->runCount(), 1);
    journal->forgetBefore(QDateTime::currentDateTime().addSecs(60));
    EXPECT_EQ(journal->runCount(), 0);
    EXPECT_EQ(keptFiles(), QStringList());
}

TEST_F(JournalUndoTest, RunsAreListedNewestFirstWithTheirArchives) {
    const qint64 first = install({{file("a.pac"), "a"}});
    qint64 second = 0;
    for (const char* archive : {"/dl/b.zip", "/dl/c.zip", "/dl/b.zip"}) {
        // The run number is passed by reference: it starts at 0, the first call sets it, and the
        // next two add their writes to that same run.
        const qint64 write = journal->beginWrite(second, {archive, "x.pac", "おやつ", file("x.pac"), false});
        test::writeReplacing(file("x.pac"), archive);
        journal->finishWrite(write);
    }
    EXPECT_GT(second, first);
    EXPECT_EQ(journal->runCount(), 2);
    const std::vector<JournalRun> runs = journal->runs(0, 10);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].number, second);
    // An archive used twice is listed once, at its first use, while the file count takes in all
    // three writes, though they share one destination.
    EXPECT_EQ(runs[0].archives, QStringList({"/dl/b.zip", "/dl/c.zip"}));
    EXPECT_EQ(runs[0].fileCount, 3);
    EXPECT_EQ(runs[1].number, first);
    EXPECT_LE(qAbs(runs[1].when.secsTo(QDateTime::currentDateTime())), 60);
    // The first argument skips runs and the second limits them: skipping one of two leaves one.
    EXPECT_EQ(journal->runs(1, 10).size(), 1u);
}

} // namespace
} // namespace ostrilo
