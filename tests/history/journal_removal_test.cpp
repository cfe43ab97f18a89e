// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/journal_fixture.h"

#include <QCryptographicHash>
#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrilo {
namespace {

using Outcome = RemovalStep::Outcome;
using test::Contents;
using test::contentsOf;

// The digest is 64 lowercase hex characters, the form in which a removal request carries the
// contents the user agreed to lose.
QString digestOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Both helpers go through the fixture's current journal, so a test that has reset it must reopen
// it before calling them.
class JournalRemovalTest : public test::JournalFixture {
protected:
    // With agreed set, the digest is taken from the file as it stands at this call, so the
    // agreement is to those exact bytes and not to the path. If the file is absent there is
    // nothing to hash and the request goes out without a digest. The kind folder is the same for
    // all requests made here, the store copy's included.
    RemovalResult removeFile(const QString& path, bool agreed = false, std::optional<qint64> ofWrite = {}) {
        RemovalRequest request;
        request.destination = path;
        request.kindFolder = QStringLiteral("おやつ");
        request.ofWrite = ofWrite;
        if (agreed && contentsOf(path))
            request.agreedDigest = digestOf(*contentsOf(path));
        return journal->remove({request});
    }

    // Looks through the live writes at the path for the one the given run made. The 0 means that
    // run has no live write there, for instance because it never wrote the path.
    qint64 writeOf(qint64 run, const QString& path) const {
        for (const LiveWrite& write : journal->liveWritesAt(path))
            if (write.run == run)
                return write.id;
        return 0;
    }
};

// Each provenance of a file, unchanged, changed or gone, in a kind folder
// and in the store folder: what a removal does, and that its undo gives
// the file back.
TEST_F(JournalRemovalTest, RemovalByTheFilesStateAndItsUndo) {
    // One row is a short life of a file: original, then the runs, then the user's edit, then the
    // removal. An empty Contents means no file, except in edit, where it means the user did
    // nothing.
    struct Case {
        const char* what;
        Contents original;            // before any run
        std::vector<QByteArray> runs; // what each run writes, in turn
        Contents edit;                // what the user did since: nothing, a change, or "gone"
        bool agreed;
        Outcome outcome;
        Contents after; // after the removal
    };
    const Contents gone;
    const Case table[] = {
        {"written by a run over nothing", {}, {"A"}, {}, false, Outcome::Removed, {}},
        {"written over a file Ostrilo did not write", "X", {"A"}, {}, false, Outcome::EarlierBack, "X"},
        {"written over run 1's file", {}, {"A", "B"}, {}, false, Outcome::EarlierBack, "A"},
        {"changed since its run, not agreed", {}, {"A"}, "C", false, Outcome::NeedsAgreement, "C"},
        {"changed since its run, agreed", "X", {"A"}, "C", true, Outcome::Removed, {}},
        {"not written by Ostrilo, not agreed", "X", {}, {}, false, Outcome::NeedsAgreement, "X"},
        {"not written by Ostrilo, agreed", "X", {}, {}, true, Outcome::Removed, {}},
        {"gone since its run", {}, {"A"}, "gone", false, Outcome::Gone, {}},
    };
    QDir().mkpath(root.path() + "/store");
    // The whole table runs twice on the same journal, so each row has to leave neither runs nor a
    // file behind for the next.
    for (const bool storeCopy : {false, true}) {
        for (const Case& c : table) {
            const std::string what = std::string(c.what) + (storeCopy ? " (store copy)" : "");
            const QString path = storeCopy ? root.path() + "/store/s.pac" : file();
            test::setContents(path, c.original);
            for (const QByteArray& bytes : c.runs) {
                // Starting from 0 gives each write a run of its own, so the row {"A", "B"} makes
                // two runs and the removal has run 1's file to bring back.
                qint64 run = 0;
                const qint64 write = journal->beginWrite(
                    run, {"/dl/a.zip", "s.pac", storeCopy ? QString() : QStringLiteral("おやつ"), path,
                          storeCopy});
                // The file may be replaced only between beginWrite and finishWrite: the first
                // keeps the old bytes, which would be lost if the new ones were written before it.
                test::writeReplacing(path, bytes);
                journal->finishWrite(write);
            }
            // An empty edit already stands for "untouched", so a deleted file needs the word
            // "gone", which therefore cannot serve as a row's edited contents.
            if (c.edit)
                test::setContents(path, *c.edit == "gone" ? Contents() : c.edit);
            // Taken after the edit, because the undo has to give back what the user last had. In
            // the row "changed since its run, agreed" that is "C", neither the run's "A" nor the
            // original "X".
            const Contents before = contentsOf(path);
            const RemovalResult result = removeFile(path, c.agreed);
            ASSERT_EQ(result.steps.size(), 1u) << what;
            EXPECT_EQ(result.steps[0].outcome, c.outcome) << what;
            EXPECT_EQ(contentsOf(path), c.after) << what;
            // Only these two outcomes change the folder, so only they yield a run number other
            // than 0. A file already gone counts as complete all the same, since nothing is left
            // to remove; one that needs agreement does not.
            const bool removed = c.outcome == Outcome::Removed || c.outcome == Outcome::EarlierBack;
            EXPECT_EQ(result.run != 0, removed) << what;
            EXPECT_EQ(result.complete(), c.outcome != Outcome::NeedsAgreement) << what;
            if (removed) {
                EXPECT_EQ(journal->runKind(result.run), RunKind::Removal) << what;
                // The history says the file went, unless an earlier one came back.
                const std::vector<JournalFile> listed = journal->files(result.run);
                ASSERT_EQ(listed.size(), 1u) << what;
                EXPECT_EQ(listed[0].removed, c.outcome == Outcome::Removed) << what;
                EXPECT_TRUE(journal->undo(result.run).complete()) << what;
                // The listing tells what the run did, so undoing it does not alter the flag.
                EXPECT_EQ(journal->files(result.run).at(0).removed, c.outcome == Outcome::Removed) << what;
                EXPECT_EQ(contentsOf(path), before) << what;
            }
            // Undo the runs, newest first, for the next case.
            for (qint64 offset = 0; offset < journal->runCount(); ++offset)
                journal->undo(journal->runs(offset, 1)[0].number);
            // Forgetting a run takes it off the list, so the next one is again at offset 0. Undone
            // runs stay listed, which is why the loop before this one moves its offset instead.
            for (qint64 count = journal->runCount(); count > 0; --count)
                journal->forgetRun(journal->runs(0, 1)[0].number);
            // In the rows without runs the file was put there by the test itself, so no undo takes
            // it away.
            QFile::remove(path);
        }
    }
}

// Undoing every live run, the removal among them, in any order gives back
// what stood before the oldest.
TEST_F(JournalRemovalTest, RemovalAmongRunsUndoneInEveryOrder) {
    for (const Contents& original : {Contents("original"), Contents()}) {
        // next_permutation reaches all six orders only when it starts from the sorted one. With
        // and without an original file that makes twelve passes.
        std::vector<int> order{0, 1, 2};
        do {
            test::setContents(file(), original);
            const qint64 first = install({{file(), "A"}});
            const qint64 second = install({{file(), "B"}});
            const RemovalResult removal = removeFile(file());
            ASSERT_EQ(removal.steps[0].outcome, Outcome::EarlierBack);
            EXPECT_EQ(contentsOf(file()), Contents("A"));
            // The orders index this array, oldest run first: order 2, 0, 1 undoes the removal,
            // then the run that wrote "A", then the one that wrote "B".
            const qint64 runs[] = {first, second, removal.run};
            for (const int i : order)
                journal->undo(runs[i]);
            EXPECT_EQ(contentsOf(file()), original)
                << "order " << order[0] << order[1] << order[2] << (original ? " over a file" : "");
            for (const qint64 run : runs)
                journal->forgetRun(run);
            // Once no run is left to undo, no kept bytes may remain; a leftover here would mean a
            // keep that outlived its last record.
            EXPECT_EQ(keptFiles(), QStringList());
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// Removing what archive 1 installed leaves the file a later run wrote since.
TEST_F(JournalRemovalTest, RemovingAnArchivesFilesLeavesAnotherRunsFile) {
    const QString other = file("cat.pac");
    const qint64 first = install({{file(), "A"}, {other, "A2"}});
    const qint64 second = install({{file(), "B"}});
    // Both requests name the write of the first run. At file() the second run has written since,
    // so that write no longer accounts for what stands there, while at the other path it still
    // does.
    RemovalRequest replaced{file(), writeOf(first, file()), std::nullopt, QStringLiteral("おやつ")};
    RemovalRequest own{other, writeOf(first, other), std::nullopt, QStringLiteral("おやつ")};
    const RemovalResult result = journal->remove({replaced, own});
    ASSERT_EQ(result.steps.size(), 2u);
    EXPECT_EQ(result.steps[0].outcome, Outcome::OtherRunsFile);
    // The step names the run whose file was spared, so that the user can be told whose it is.
    EXPECT_EQ(result.steps[0].writerRun, second);
    EXPECT_EQ(result.steps[1].outcome, Outcome::Removed);
    EXPECT_EQ(contentsOf(file()), Contents("B"));
    EXPECT_EQ(contentsOf(other), Contents());
    // The removal is listed as a run of its own, with the one file it changed.
    EXPECT_EQ(journal->runs(0, 1)[0].number, result.run);
    ASSERT_EQ(journal->files(result.run).size(), 1u);
    EXPECT_EQ(journal->files(result.run)[0].destination, other);
}

// Deleting a file needs write permission on its folder, not on the file, so mode 0555 on the
// folder makes the removal fail while the contents stay readable.
TEST_F(JournalRemovalTest, FileThatCannotBeRemovedStaysInPlaceAndIsNamed) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root removes files from a folder it may not write";
    install({{file(), "A"}});
    ::chmod(bytesFromText(folder()).constData(), 0555);
    const RemovalResult result = removeFile(file());
    ::chmod(bytesFromText(folder()).constData(), 0755);
    // The folder's mode is restored before the first assertion, since a failing ASSERT returns at
    // once and would leave a folder that cannot be emptied.
    ASSERT_EQ(result.steps.size(), 1u);
    EXPECT_EQ(result.steps[0].outcome, Outcome::Failed);
    EXPECT_TRUE(result.steps[0].leftInPlace);
    EXPECT_FALSE(result.steps[0].reason.isEmpty());
    EXPECT_EQ(contentsOf(file()), Contents("A"));
    // A removal that changed nothing leaves no run behind: the one counted next is the install.
    EXPECT_EQ(result.run, 0);
    EXPECT_EQ(journal->runCount(), 1);
}

TEST_F(JournalRemovalTest, SnackPutBackFromTheStoreFolderIsAnUndoableRun) {
    const QString store = root.path() + "/store";
    QDir().mkpath(store);
    test::writeBytes(store + "/s.pac", "snack");
    test::writeBytes(store + "/t.pac", "taken");
    // The name is taken in the kind folder by different contents, so this snack must be refused
    // without holding up the other one in the same call.
    test::writeBytes(folder() + "/t.pac", "other");
    const PutBackResult result = journal->putBack({store + "/s.pac", store + "/t.pac"}, folder());
    ASSERT_EQ(result.steps.size(), 2u);
    EXPECT_EQ(result.steps[0].outcome, PutBackStep::Outcome::PutBack);
    EXPECT_EQ(result.steps[1].outcome, PutBackStep::Outcome::NameTaken);
    EXPECT_EQ(contentsOf(file("s.pac")), Contents("snack"));
    EXPECT_EQ(contentsOf(file("t.pac")), Contents("other"));
    EXPECT_EQ(journal->runKind(result.run), RunKind::PutBack);
    EXPECT_TRUE(journal->undo(result.run).complete());
    EXPECT_EQ(contentsOf(file("s.pac")), Contents());
    // The undo moves the snack back to the store folder rather than just deleting it from the kind
    // folder.
    EXPECT_EQ(contentsOf(store + "/s.pac"), Contents("snack"));
}

// Set before the fork, so that the child's copy of memory holds it. It must not be null when
// killAtPoint runs, which builds a comparison with it.
const char* killPoint = nullptr;

// Steps other than the chosen one pass through untouched. SIGKILL cannot be caught, so no
// destructor runs and the journal is left as a crash would leave it.
void killAtPoint(const char* step, const QString& partial) {
    if (std::string(step) != killPoint)
        return;
    // A restore cut short leaves its partial file.
    if (!partial.isEmpty())
        test::writeBytes(partial, "half");
    ::kill(::getpid(), SIGKILL);
}

// A removal killed at each of its steps: the next opening settles it to the
// file as it stood, or to the removal done and recorded, never anything
// between, and leaves no partial file.
TEST_F(JournalRemovalTest, RemovalKilledAtEachStepIsSettledAtTheNextOpening) {
    struct Case {
        const char* point;
        bool earlierComesBack; // the removed file had replaced run 1's
        bool done;             // the removal stands after the kill
    };
    // The change of the file is the dividing line: killed at "kept" or "changing", the removal is
    // taken back and "B" stands; killed at "changed", it is completed and recorded.
    const Case table[] = {
        {"kept", false, false},    {"kept", true, false},    {"changing", false, false},
        {"changing", true, false}, {"changed", false, true}, {"changed", true, true},
    };
    for (const Case& c : table) {
        const std::string what = std::string(c.point) + (c.earlierComesBack ? " over run 1's file" : "");
        QFile::remove(file());
        std::vector<qint64> runs;
        if (c.earlierComesBack)
            runs.push_back(install({{file(), "A"}}));
        runs.push_back(install({{file(), "B"}}));
        // Closed before the fork because an SQLite connection must not be carried into a child
        // process; the child opens its own.
        journal.reset();
        killPoint = c.point;
        const pid_t child = ::fork();
        if (child == 0) {
            reopen();
            watchRemovalSteps(killAtPoint);
            removeFile(file());
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // If the step is never reached, the child exits normally with the removal finished.
        // Without this check the "changed" rows could then pass with no kill at all.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << what;
        reopen();
        const Contents removed = c.earlierComesBack ? Contents("A") : Contents();
        EXPECT_EQ(contentsOf(file()), c.done ? removed : Contents("B")) << what;
        // The partial file's name begins with a dot, so without QDir::Hidden the list would be
        // empty even if one were left.
        EXPECT_EQ(QDir(folder()).entryList({".ostrilo-undo-*"}, QDir::Files | QDir::Hidden), QStringList())
            << what;
        // Over run 1's file there are two installs, so a kill at "changed" gives three runs and a
        // kill at "kept" gives two.
        EXPECT_EQ(journal->runCount(), qint64(runs.size()) + (c.done ? 1 : 0)) << what;
        if (c.done) {
            // The removed bytes were kept: the undo gives them back.
            const qint64 removal = journal->runs(0, 1)[0].number;
            EXPECT_EQ(journal->runKind(removal), RunKind::Removal) << what;
            EXPECT_TRUE(journal->undo(removal).complete()) << what;
            EXPECT_EQ(contentsOf(file()), Contents("B")) << what;
            // Added last, as the newest run, so that it is forgotten with the others; otherwise
            // the next row's run count would be one too high.
            runs.push_back(removal);
        }
        // Newest first, so that each undo finds the file its run left: "B" gives way to "A", and
        // "A" to no file.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run)
            journal->undo(*run);
        for (const qint64 run : runs)
            journal->forgetRun(run);
        EXPECT_EQ(contentsOf(file()), Contents()) << what;
        EXPECT_EQ(keptFiles(), QStringList()) << what;
    }
}

} // namespace
} // namespace ostrilo
