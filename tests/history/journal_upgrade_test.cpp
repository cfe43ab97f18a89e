// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/file_descriptor.h"
#include "history/earlier_release_journal.h"
#include "history/file_state.h"
#include "history/journal_fixture.h"
#include "support/write_limits.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrilo {
namespace {

using Outcome = UndoStep::Outcome;
using test::EarlierReleaseJournal;

// A journal the earlier release left, opened by this one.
class JournalUpgradeTest : public test::JournalFixture {
protected:
    void SetUp() override {
        QDir().mkpath(folder());
        QDir().mkpath(root.path() + "/elsewhere");
    }
    QString cow() const { return file("cow.pac"); }
    // The other name of kept bytes the earlier release linked.
    QString elsewhere(const char* name) const { return root.path() + "/elsewhere/" + name; }
};

// cow.pac held O, run 1 wrote A, run 2 wrote B, and the earlier release
// deferred run 1's undo: run 2 now carries O. Forgetting run 2 must not cost
// O: run 1 stands again and gives it back.
TEST_F(JournalUpgradeTest, AnUndoTheEarlierReleaseDeferredStillGivesTheOriginalBack) {
    test::writeBytes(cow(), "B");
    {
        EarlierReleaseJournal earlier(journalFolder());
        earlier.keep("O", elsewhere("O"));
        earlier.write(earlier.run(), cow(), "O", "A", 2);
        earlier.write(earlier.run(), cow(), "O", "B", 1);
    }
    reopen();
    EXPECT_EQ(journal->checkJournal(), QStringList());
    EXPECT_EQ(journal->forgetRun(2), 1);
    EXPECT_EQ(journal->runsReopened(), std::vector<qint64>{1});
    EXPECT_EQ(undo(1), std::vector{Outcome::Restored});
    EXPECT_EQ(test::contentsOf(cow()), QByteArray("O"));
    EXPECT_EQ(journal->checkJournal(), QStringList());
}

// A file an earlier release's run wrote is removed as any run's: what it
// replaced comes back from the bytes that release kept under a second name,
// and undoing the removal gives the run's file back.
TEST_F(JournalUpgradeTest, AFileAnEarlierReleaseWroteIsRemovedAndTheRemovalUndone) {
    test::writeBytes(cow(), "A");
    {
        EarlierReleaseJournal earlier(journalFolder());
        earlier.keep("O", elsewhere("O"));
        earlier.write(earlier.run(), cow(), "O", "A", 1);
    }
    reopen();
    RemovalRequest request;
    request.destination = cow();
    request.kindFolder = QStringLiteral("おやつ");
    const RemovalResult removal = journal->remove({request});
    ASSERT_EQ(removal.steps.size(), 1u);
    EXPECT_EQ(removal.steps.front().outcome, RemovalStep::Outcome::EarlierBack);
    EXPECT_EQ(test::contentsOf(cow()), QByteArray("O"));
    EXPECT_EQ(journal->checkJournal(), QStringList());
    ASSERT_NE(removal.run, 0);
    EXPECT_TRUE(journal->undo(removal.run).complete());
    EXPECT_EQ(test::contentsOf(cow()), QByteArray("A"));
    EXPECT_EQ(journal->checkJournal(), QStringList());
}

// The preview names the earlier release's runs as the writers of what they
// left: the bytes a run left name it, other bytes at the same place nobody.
TEST_F(JournalUpgradeTest, TheEarlierReleasesRunsAreNamedAsWritersOfWhatTheyLeft) {
    test::writeBytes(cow(), "A");
    {
        EarlierReleaseJournal earlier(journalFolder());
        earlier.keep("O", elsewhere("O"));
        earlier.write(earlier.run(), cow(), "O", "A", 1);
    }
    reopen();
    const JournalWriters writers = journal->writersIn({folder()});
    const std::optional<JournalWriter> writer =
        writers.writerOf(cow(), fileStateAt(bytesFromText(cow())).digest);
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->run, 1);
    EXPECT_EQ(writer->archive, "/dl/a.zip");
    EXPECT_FALSE(writers.writerOf(cow(), QString(64, '0')));
}

// The earlier release takes none of this program's locks: while a copy of it
// may be writing (it holds the journal open), nothing is upgraded or settled,
// and the history is only read, saying why.
TEST_F(JournalUpgradeTest, AJournalTheEarlierReleaseMayBeWritingIsOnlyRead) {
    test::writeBytes(cow(), "O");
    {
        EarlierReleaseJournal earlier(journalFolder());
        earlier.keep("O", elsewhere("O"));
        earlier.write(earlier.run(), cow(), "O", std::nullopt, 0);
    }
    const QStringList kept = keptFiles();
    {
        const FileDescriptor earlierCopy(
            ::open(QFile::encodeName(journalFolder() + "/journal.lock").constData(), O_RDWR | O_CREAT, 0600));
        ASSERT_EQ(::flock(earlierCopy.get(), LOCK_SH), 0);
        QString why;
        const std::unique_ptr<Journal> opened = Journal::open(journalFolder(), why);
        ASSERT_NE(opened, nullptr);
        EXPECT_FALSE(opened->writable());
        EXPECT_EQ(why, QStringLiteral("以前の版のOstriloが履歴を使っているため、履歴は読むだけにします"));
        EXPECT_EQ(opened->runCount(), 1);
        EXPECT_EQ(opened->files(1).size(), 1u);
    }
    EXPECT_EQ(keptFiles(), kept);
    // The earlier copy finishes its write and quits; the next opening has the
    // journal to itself.
    test::writeReplacing(cow(), "B");
    reopen();
    EXPECT_TRUE(journal->writable());
    // The earlier release's writes all left a file: none reads as a removal's.
    EXPECT_FALSE(journal->files(1).at(0).removed);
    EXPECT_EQ(undo(1), std::vector{Outcome::Restored});
    EXPECT_EQ(test::contentsOf(cow()), QByteArray("O"));
    EXPECT_FALSE(journal->files(1).at(0).removed);
}

// Written by the earlier release, a journal in a folder nobody may write to
// is still listed.
TEST_F(JournalUpgradeTest, AnEarlierJournalThatCannotBeWrittenIsListed) {
    {
        EarlierReleaseJournal earlier(journalFolder());
        earlier.write(earlier.run(), cow(), std::nullopt, "A", 1);
    }
    for (const QString& path : {root.path(), journalFolder()})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    const test::WritesTaken readOnly(QFile::encodeName(journalFolder()).toStdString());
    test::PermissionsApply asNobody;
    QString why;
    const std::unique_ptr<Journal> opened = Journal::open(journalFolder(), why);
    ASSERT_NE(opened, nullptr) << why.toStdString();
    EXPECT_FALSE(opened->writable());
    EXPECT_EQ(opened->runCount(), 1);
    EXPECT_EQ(opened->files(1).size(), 1u);
}

// The earlier release's records name no writer, so its partial files are
// looked for by its own naming at the first opening after the upgrade: an
// extraction's of a process that is gone and an undo's go; anything else
// stays.
TEST_F(JournalUpgradeTest, PartialFilesTheEarlierReleaseLeftGoAtTheUpgrade) {
    test::writeBytes(cow(), "A");
    {
        EarlierReleaseJournal earlier(journalFolder());
        earlier.write(earlier.run(), cow(), std::nullopt, "A", 1);
    }
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const QByteArray goneName = ".unzip32-" + QByteArray::number(gone) + "-0.tmp";
    const QByteArray liveName = ".unzip32-" + QByteArray::number(::getppid()) + "-0.tmp";
    const struct {
        QByteArray name;
        bool stays;
    } table[] = {
        {goneName, false},          {".ostrilo-undo-aZ09xQ", false},
        {liveName, true},           {".ostrilo-undo-12345", true},
        {".unzip32-x-0.tmp", true}, {"notes.txt", true},
    };
    for (const auto& c : table)
        test::writeBytes(folder() + "/" + QString::fromLatin1(c.name), "partial");
    reopen();
    for (const auto& c : table)
        EXPECT_EQ(QFileInfo::exists(folder() + "/" + QString::fromLatin1(c.name)), c.stays) << c.name.data();
    EXPECT_EQ(test::contentsOf(cow()), QByteArray("A"));
}

} // namespace
} // namespace ostrilo
