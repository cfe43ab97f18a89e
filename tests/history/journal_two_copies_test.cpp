// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/journal_fixture.h"
#include "history/run_fixture.h"
#include "support/qt_printers.h"

#include <QDirIterator>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrilo::test {
namespace {

using Outcome = UndoStep::Outcome;
using namespace std::chrono_literals;

// Long enough for any step of a loaded machine; only a child that died or
// hangs takes it.
constexpr int kPatienceMs = 30000;

// A forked copy runs `body` and ends with its answer: whatever it throws
// ends it too, so the rest of the suite never runs inside it.
template <typename Body> pid_t forkCopy(Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 3;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    return child;
}

// The copy ended by itself, with exit status 0.
bool endedWell(pid_t child) {
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Two copies of the program at once, each with its own journal on the same
// folder: the second copy is a child process that holds a write of one file
// open until it is told to finish.
class JournalTwoCopiesTest : public JournalFixture {
protected:
    struct Pipe {
        int fds[2] = {-1, -1};
        Pipe() {
            if (::pipe(fds) != 0)
                std::abort();
        }
        ~Pipe() {
            ::close(fds[0]);
            ::close(fds[1]);
        }
        void say() const {
            if (::write(fds[1], "x", 1) != 1)
                std::abort();
        }
        // False when nothing came within the time: the other side died or
        // hangs.
        bool heardWithin(int ms) const {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, ms) != 1)
                return false;
            char c = 0;
            return ::read(fds[0], &c, 1) == 1;
        }
        bool hear() const { return heardWithin(kPatienceMs); }
    };

    // A child that begins a write of `path`, says so, waits to be told, then
    // writes `bytes` and finishes the write.
    pid_t writeInAnotherCopy(const QString& path, const QByteArray& bytes, const Pipe& begun,
                             const Pipe& go) {
        return forkCopy([&] {
            QString why;
            std::unique_ptr<Journal> other = Journal::open(journalFolder(), why);
            qint64 run = 0;
            const qint64 write = other->beginWrite(run, {"/dl/b.zip", "dog.pac", "おやつ", path, false});
            begun.say();
            if (!go.hear())
                return 2;
            writeReplacing(path, bytes);
            other->finishWrite(write);
            return 0;
        });
    }

    void removeLockFiles() {
        for (QDirIterator it(journalFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            if (path.contains("/locks/") || path.endsWith(".lock"))
                QFile::remove(path);
        }
    }
};

// An undo of a file that another copy is writing waits for that write, then
// leaves the other copy's file and hands it what stood before: neither copy
// loses the original, and the undo never reports bytes it did not put back.
TEST_F(JournalTwoCopiesTest, AnUndoWaitsForAnotherCopysWriteOfTheSameFile) {
    writeReplacing(file(), "original");
    const qint64 first = install({{file(), "first"}});
    Pipe begun, go, undone;
    const pid_t writer = writeInAnotherCopy(file(), "other copy", begun, go);
    ASSERT_TRUE(begun.hear());
    const pid_t undoer = forkCopy([&] {
        QString why;
        std::unique_ptr<Journal> third = Journal::open(journalFolder(), why);
        const UndoResult result = third->undo(first);
        undone.say();
        return result.steps.size() == 1 && result.steps[0].outcome == Outcome::KeptByLater ? 0 : 1;
    });
    EXPECT_FALSE(undone.heardWithin(300)) << "the undo did not wait for the write";
    go.say();
    EXPECT_TRUE(endedWell(writer));
    EXPECT_TRUE(endedWell(undoer)) << "the undo should hand the original to the other copy's write";
    EXPECT_EQ(contentsOf(file()), QByteArray("other copy"));

    reopen();
    const qint64 second = journal->runs(0, 1)[0].number;
    EXPECT_NE(second, first);
    EXPECT_EQ(undo(second), std::vector{Outcome::Restored});
    EXPECT_EQ(contentsOf(file()), QByteArray("original"));
}

// Two runs writing one file at once take turns: the second waits until the
// first is done, and undoing both, in either order, gives the original back.
TEST_F(JournalTwoCopiesTest, TwoRunsOfOneFileTakeTurns) {
    for (const bool newerFirst : {true, false}) {
        SCOPED_TRACE(newerFirst);
        writeReplacing(file(), "original");
        Pipe begun, go, mineDone;
        const pid_t writer = writeInAnotherCopy(file(), "other copy", begun, go);
        ASSERT_TRUE(begun.hear());
        const pid_t mine = forkCopy([&] {
            // The parent's journal is the parent's to close.
            (void)journal.release();
            reopen();
            install({{file(), "this copy"}});
            mineDone.say();
            return 0;
        });
        EXPECT_FALSE(mineDone.heardWithin(300)) << "the second run did not wait for the first";
        EXPECT_EQ(contentsOf(file()), QByteArray("original"));
        go.say();
        EXPECT_TRUE(mineDone.hear());
        EXPECT_TRUE(endedWell(writer));
        EXPECT_TRUE(endedWell(mine));
        EXPECT_EQ(contentsOf(file()), QByteArray("this copy"));
        std::vector<qint64> runs;
        for (const JournalRun& run : journal->runs(0, 10))
            if (!run.undone)
                runs.push_back(run.number);
        ASSERT_EQ(runs.size(), 2u);
        if (!newerFirst)
            std::swap(runs[0], runs[1]);
        for (const qint64 run : runs)
            EXPECT_TRUE(journal->undo(run).complete());
        EXPECT_EQ(contentsOf(file()), QByteArray("original"));
        EXPECT_EQ(journal->checkJournal(), QStringList());
    }
}

// A wait on another copy has a limit and a word: the undo says once that it
// waits, gives up with the reason, and changes nothing; done again once the
// other copy has finished, it takes the run back.
TEST_F(JournalTwoCopiesTest, AnUndoWaitingOnAnotherCopyGivesUpAtItsLimit) {
    writeReplacing(file(), "original");
    const qint64 first = install({{file(), "first"}});
    Pipe begun, go;
    const pid_t writer = writeInAnotherCopy(file(), "other copy", begun, go);
    ASSERT_TRUE(begun.hear());
    QList<QByteArray> said;
    journal->setWait({300ms, 50ms, {}, [&](const QByteArray& path) { said.append(path); }});
    const UndoResult result = journal->undo(first);
    ASSERT_EQ(result.steps.size(), 1u);
    EXPECT_EQ(result.steps[0].outcome, Outcome::Failed);
    EXPECT_EQ(result.steps[0].reason, busyText());
    EXPECT_EQ(said, QList<QByteArray>{bytesFromText(file())});
    EXPECT_EQ(contentsOf(file()), QByteArray("first"));
    go.say();
    EXPECT_TRUE(endedWell(writer));
    EXPECT_EQ(undo(first), std::vector{Outcome::KeptByLater});
    EXPECT_EQ(undo(first + 1), std::vector{Outcome::Restored});
    EXPECT_EQ(contentsOf(file()), QByteArray("original"));
}

// A run that meets a file another copy is writing gives up at its limit,
// says why and names the file, and leaves it to the other copy: nothing was
// wrong with keeping what stood there.
TEST_F(JournalTwoCopiesTest, ARunGivingUpOnAFileAnotherCopyWritesSaysSo) {
    const QString snack = folder() + "/おやつ/dog.pac";
    QDir().mkpath(folder() + "/おやつ");
    writeReplacing(snack, "original");
    Pipe begun, go;
    const pid_t writer = writeInAnotherCopy(snack, "other copy", begun, go);
    ASSERT_TRUE(begun.hear());
    journal->setWait({300ms, 300ms, {}, {}});
    const QString archive = root.path() + "/a.zip";
    writeZip(archive, {{"dog.pac", "this copy"}});
    RunInputs inputs;
    inputs.postPetFolder = folder();
    inputs.journal = journal.get();
    RecordingRunUi ui;
    runExtractionOfFiles({archive}, inputs, ui, [] {
        return ArchiverLibrary::load(
            {QCoreApplication::applicationDirPath() + "/" + ArchiverLibrary::fileName()});
    });
    EXPECT_EQ(ui.boxes.value(0), busyText() + "\n" + displayText(snack));
    EXPECT_EQ(contentsOf(snack), QByteArray("original"));
    go.say();
    EXPECT_TRUE(endedWell(writer));
    EXPECT_EQ(contentsOf(snack), QByteArray("other copy"));
    EXPECT_EQ(journal->checkJournal(), QStringList());
}

// A copy stopped in the middle of a write whose lock file is then removed
// still has the file: an undo does not put the old bytes back under it, nor
// drop its record, since its writer lives.
TEST_F(JournalTwoCopiesTest, ARemovedLockFileDoesNotLetAnUndoInUnderALiveWrite) {
    writeReplacing(file(), "original");
    const qint64 first = install({{file(), "first"}});
    Pipe begun, go;
    const pid_t writer = writeInAnotherCopy(file(), "other copy", begun, go);
    ASSERT_TRUE(begun.hear());
    journal.reset();
    removeLockFiles();
    reopen();
    journal->setWait({300ms, 300ms, {}, {}});
    const UndoResult result = journal->undo(first);
    ASSERT_EQ(result.steps.size(), 1u);
    EXPECT_EQ(result.steps[0].outcome, Outcome::Failed);
    EXPECT_EQ(contentsOf(file()), QByteArray("first"));
    go.say();
    EXPECT_TRUE(endedWell(writer));
    EXPECT_EQ(contentsOf(file()), QByteArray("other copy"));
    for (const qint64 run : {first, first + 1})
        EXPECT_TRUE(journal->undo(run).complete());
    EXPECT_EQ(contentsOf(file()), QByteArray("original"));
    EXPECT_EQ(journal->checkJournal(), QStringList());
}

// A second copy begins a run's only write and is gone before it writes; this
// copy's next write of the file settles the record as never made, and the
// run goes with it: no run is listed that wrote nothing.
TEST_F(JournalTwoCopiesTest, RunWhoseOnlyWriteNeverHappenedGoesWhenAnotherCopySettlesIt) {
    writeReplacing(file(), "O");
    const pid_t child = ::fork();
    if (child == 0) {
        QString why;
        std::unique_ptr<Journal> second = Journal::open(journalFolder(), why);
        qint64 run = 0;
        if (second)
            second->beginWrite(run, {"/dl/a.zip", "dog.pac", "おやつ", file(), false});
        ::_exit(second ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(journal->runCount(), 1);
    const qint64 mine = install({{file(), "A"}});
    EXPECT_EQ(journal->checkJournal(), QStringList());
    EXPECT_EQ(journal->runCount(), 1);
    EXPECT_EQ(journal->runs(0, 10)[0].number, mine);
}

} // namespace
} // namespace ostrilo::test
