// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/journal_fixture.h"

#include <QFile>
#include <algorithm>
#include <sys/stat.h>

namespace ostrilo::test {
namespace {

class JournalForgetTest : public JournalFixture {};

// One step of a fixed sequence over one file: a run writing the given bytes,
// an undo or a forget of the n-th run (1-based, in the order they were made).
struct Step {
    enum { Write, Undo, Forget } what;
    const char* bytes = nullptr; // for Write
    int run = 0;                 // for Undo and Forget
};

struct Sequence {
    const char* what;
    std::vector<Step> steps;
    const char* expected; // what the file holds at the end
};

Step write(const char* bytes) {
    return {Step::Write, bytes};
}
Step undo(int run) {
    return {Step::Undo, nullptr, run};
}
Step forget(int run) {
    return {Step::Forget, nullptr, run};
}

// The original is O; every sequence ends by undoing each run still listed,
// so the file must hold what stood before the oldest run still remembered.
const Sequence kSequences[] = {
    {"forget after a deferred undo", {write("A"), write("B"), write("C"), undo(1), forget(2), undo(3)}, "O"},
    {"forget before the deferred undo",
     {write("A"), write("B"), write("C"), forget(2), undo(1), undo(3)},
     "O"},
    {"forget a middle run, undo oldest first",
     {write("A"), write("B"), write("C"), write("D"), forget(2), undo(1), undo(3), undo(4)},
     "O"},
    {"forget a middle run, undo newest first",
     {write("A"), write("B"), write("C"), write("D"), forget(2), undo(4), undo(3), undo(1)},
     "O"},
    {"forget a middle run, undo in between",
     {write("A"), write("B"), write("C"), write("D"), forget(2), undo(3), undo(1), undo(4)},
     "O"},
    {"forget the run a deferred undo waits on, last of all",
     {write("A"), write("B"), undo(1), forget(2)},
     "O"},
    {"forget the oldest run: its original is given up", {write("A"), write("B"), forget(1), undo(2)}, "A"},
    {"forget a deferred run, then the one it waits on",
     {write("A"), write("B"), write("C"), undo(1), forget(1), forget(2), undo(3)},
     "B"},
};

TEST_F(JournalForgetTest, UndoingEveryRunStillListedGivesBackWhatStoodBeforeTheOldest) {
    for (const Sequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.what);
        QFile::remove(file());
        for (const JournalRun& run : journal->runs(0, 1000))
            journal->forgetRun(run.number);
        writeReplacing(file(), "O");
        std::vector<qint64> runs;
        for (const Step& step : sequence.steps) {
            if (step.what == Step::Write)
                runs.push_back(install({{file(), step.bytes}}));
            else if (step.what == Step::Undo)
                journal->undo(runs[step.run - 1]);
            else
                journal->forgetRun(runs[step.run - 1]);
        }
        // Whatever is still listed and not undone is undone now, newest first.
        for (const JournalRun& run : journal->runs(0, 1000)) {
            if (!run.undone) {
                EXPECT_TRUE(journal->undo(run.number).complete()) << run.number;
            }
        }
        EXPECT_EQ(contentsOf(file()), QByteArray(sequence.expected));
        const auto listed = journal->runs(0, 1000);
        EXPECT_TRUE(
            std::all_of(listed.begin(), listed.end(), [](const JournalRun& run) { return run.undone; }));
    }
}

TEST_F(JournalForgetTest, ForgettingTheRunADeferredUndoWaitsOnReopensThatUndo) {
    writeReplacing(file(), "O");
    const qint64 first = install({{file(), "A"}});
    const qint64 second = install({{file(), "B"}});
    EXPECT_EQ(undo(first), std::vector{UndoStep::Outcome::KeptByLater});
    EXPECT_EQ(journal->forgetRun(second), 1);
    EXPECT_EQ(journal->runsReopened(), std::vector<qint64>{first});
    EXPECT_FALSE(journal->runs(0, 10)[0].undone);
    EXPECT_EQ(contentsOf(file()), QByteArray("B"));
    EXPECT_EQ(undo(first), std::vector{UndoStep::Outcome::Restored});
    EXPECT_EQ(contentsOf(file()), QByteArray("O"));
}

// O; run 1 writes A; run 2 writes B; run 1's undo waits on run 2; the user
// writes U; run 3 writes C. Forgetting run 2 cannot hand run 1's undo on to
// run 3, whose undo gives back the user's U: run 1 is reopened, and finds
// the file changed.
TEST_F(JournalForgetTest, ForgettingTheRunAnUndoWaitsOnKeepsTheUsersChangeAfterIt) {
    writeReplacing(file(), "O");
    const qint64 first = install({{file(), "A"}});
    const qint64 second = install({{file(), "B"}});
    EXPECT_EQ(undo(first), std::vector{UndoStep::Outcome::KeptByLater});
    writeReplacing(file(), "U");
    const qint64 third = install({{file(), "C"}});
    EXPECT_EQ(journal->forgetRun(second), 1);
    EXPECT_EQ(journal->runsReopened(), std::vector<qint64>{first});
    EXPECT_EQ(journal->checkJournal(), QStringList());
    EXPECT_EQ(undo(third), std::vector{UndoStep::Outcome::Restored});
    EXPECT_EQ(contentsOf(file()), QByteArray("U"));
    EXPECT_EQ(undo(first), std::vector{UndoStep::Outcome::LeftChanged});
    EXPECT_EQ(contentsOf(file()), QByteArray("U"));
}

TEST_F(JournalForgetTest, ForgettingARunTheJournalNoLongerHasForgetsNothing) {
    const qint64 run = install({{file(), "A"}});
    EXPECT_EQ(journal->forgetRun(run), 1);
    EXPECT_EQ(journal->forgetRun(run), 0);
}

TEST_F(JournalForgetTest, KeptBytesThatChangedAfterTheReplacementDoNotChange) {
    // A program holding the replaced file open writes to it after the
    // extraction renamed a new file over it.
    writeReplacing(file(), "original");
    QFile held(file());
    ASSERT_TRUE(held.open(QIODevice::ReadWrite));
    const qint64 run = install({{file(), "new"}});
    held.seek(0);
    held.write("scribbled");
    held.close();
    EXPECT_EQ(undo(run), std::vector{UndoStep::Outcome::Restored});
    EXPECT_EQ(contentsOf(file()), QByteArray("original"));
}

TEST_F(JournalForgetTest, ADamagedKeptFileIsReplacedByGoodBytesKeptLater) {
    writeReplacing(file("a.pac"), "same bytes");
    const qint64 first = install({{file("a.pac"), "new a"}});
    ASSERT_EQ(keptFiles().size(), 1);
    const QString kept = journalFolder() + "/kept/" + keptFiles()[0];
    QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner);
    writeBytes(kept, "damaged");
    writeReplacing(file("b.pac"), "same bytes");
    const qint64 second = install({{file("b.pac"), "new b"}});
    EXPECT_EQ(undo(second), std::vector{UndoStep::Outcome::Restored});
    EXPECT_EQ(contentsOf(file("b.pac")), QByteArray("same bytes"));
    EXPECT_EQ(undo(first), std::vector{UndoStep::Outcome::Restored});
    EXPECT_EQ(contentsOf(file("a.pac")), QByteArray("same bytes"));
}

TEST_F(JournalForgetTest, ARestoredFileGetsItsOwnModeBackWhenTheSameBytesWereKeptFromAnother) {
    writeReplacing(file("open.pac"), "same");
    ::chmod(bytesFromText(file("open.pac")).constData(), 0644);
    install({{file("open.pac"), "new"}});
    writeReplacing(file("private.pac"), "same");
    ::chmod(bytesFromText(file("private.pac")).constData(), 0600);
    const qint64 run = install({{file("private.pac"), "new"}});
    journal->undo(run);
    struct stat st {};
    ASSERT_EQ(::stat(bytesFromText(file("private.pac")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

} // namespace
} // namespace ostrilo::test
