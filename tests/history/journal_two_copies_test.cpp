// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/journal_fixture.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrilo::test {
namespace {

using Outcome = UndoStep::Outcome;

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
        void hear() const {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1)
                std::abort();
        }
        bool heardWithin(int ms) const {
            pollfd p{fds[0], POLLIN, 0};
            return ::poll(&p, 1, ms) == 1;
        }
    };

    // A child that begins a write of `path`, says so, waits to be told, then
    // writes `bytes` and finishes the write.
    pid_t writeInAnotherCopy(const QString& path, const QByteArray& bytes, const Pipe& begun,
                             const Pipe& go) {
        const pid_t child = ::fork();
        if (child == 0) {
            QString why;
            std::unique_ptr<Journal> other = Journal::open(journalFolder(), why);
            qint64 run = 0;
            const qint64 write = other->beginWrite(run, {"/dl/b.zip", "dog.pac", "おやつ", path, false});
            begun.say();
            go.hear();
            writeReplacing(path, bytes);
            other->finishWrite(write);
            ::_exit(0);
        }
        return child;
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
    begun.hear();
    const pid_t undoer = ::fork();
    if (undoer == 0) {
        QString why;
        std::unique_ptr<Journal> third = Journal::open(journalFolder(), why);
        const UndoResult result = third->undo(first);
        undone.say();
        ::_exit(result.steps.size() == 1 && result.steps[0].outcome == Outcome::KeptByLater ? 0 : 1);
    }
    EXPECT_FALSE(undone.heardWithin(300)) << "the undo did not wait for the write";
    go.say();
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::waitpid(undoer, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the undo should hand the original to the other copy's write";
    EXPECT_EQ(contentsOf(file()), QByteArray("other copy"));

    reopen();
    const qint64 second = journal->runs(0, 1)[0].number;
    EXPECT_NE(second, first);
    EXPECT_EQ(undo(second), std::vector{Outcome::Restored});
    EXPECT_EQ(contentsOf(file()), QByteArray("original"));
}

// Two runs writing one file at once take turns: undoing both, in either
// order, gives the original back.
TEST_F(JournalTwoCopiesTest, TwoRunsOfOneFileTakeTurns) {
    for (const bool newerFirst : {true, false}) {
        SCOPED_TRACE(newerFirst);
        writeReplacing(file(), "original");
        Pipe begun, go;
        const pid_t writer = writeInAnotherCopy(file(), "other copy", begun, go);
        begun.hear();
        // This copy's write waits until the other's is done; the child is
        // told to go from a second child, since this one blocks.
        const pid_t teller = ::fork();
        if (teller == 0) {
            go.say();
            ::_exit(0);
        }
        const qint64 mine = install({{file(), "this copy"}});
        ::waitpid(writer, nullptr, 0);
        ::waitpid(teller, nullptr, 0);
        EXPECT_EQ(contentsOf(file()), QByteArray("this copy"));
        std::vector<qint64> runs;
        for (const JournalRun& run : journal->runs(0, 10))
            if (!run.undone)
                runs.push_back(run.number);
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0], mine);
        if (!newerFirst)
            std::swap(runs[0], runs[1]);
        for (const qint64 run : runs)
            EXPECT_TRUE(journal->undo(run).complete());
        EXPECT_EQ(contentsOf(file()), QByteArray("original"));
    }
}

} // namespace
} // namespace ostrilo::test
