// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/file_state.h"
#include "history/run_fixture.h"
#include "support/write_limits.h"

#include <unistd.h>

namespace ostrilo {
namespace {

using Outcome = UndoStep::Outcome;
using test::FixtureEntry;

const QString kExtracted = QStringLiteral("解凍しました");

class JournalRunTest : public test::RunFixture {};

// Without a history the old bytes of a replaced file would be gone: the run
// asks first, and only about files that are there.
TEST_F(JournalRunTest, WithoutAHistoryAReplacementIsAskedFirst) {
    withoutHistory = true;
    QDir().mkpath(folder() + QStringLiteral("/おやつ"));
    const QString path = archive("a.zip", {{"dog.pac", "new dog"}, {"cat.pac", "new cat"}});
    for (const bool answer : {false, true}) {
        test::writeBytes(snack(), "old dog");
        QFile::remove(snack("cat.pac"));
        ui.replaceQuestions.clear();
        ui.replaceAnswer = answer;
        run({path});
        EXPECT_EQ(ui.replaceQuestions, QStringList{snack()}) << answer;
        EXPECT_EQ(test::readBytes(snack()), answer ? "new dog" : "old dog") << answer;
        EXPECT_EQ(test::readBytes(snack("cat.pac")), "new cat") << answer;
    }
    EXPECT_EQ(journal->runCount(), 0);
}

TEST_F(JournalRunTest, EveryFileTheRunWritesIsRecordedAndUndone) {
    QDir().mkpath(folder() + QStringLiteral("/おやつ"));
    test::writeBytes(snack(), "old dog");
    test::writeBytes(stored(), "stored dog");
    inputs.copySnacks = true;
    const QString path = archive(
        "a.zip", {{"sub/dog.pac", "new dog"}, {"room.pac", QByteArray(20000, 'r')}, {"readme.txt", "x"}});
    run({path});
    EXPECT_EQ(ui.boxes, QStringList({kExtracted, kExtracted}));
    EXPECT_EQ(test::readBytes(stored()), "new dog");

    ASSERT_EQ(journal->runCount(), 1);
    const JournalRun recorded = journal->runs(0, 1)[0];
    EXPECT_EQ(recorded.archives, QStringList{path});
    const std::vector<JournalFile> files = journal->files(recorded.number);
    ASSERT_EQ(files.size(), 3u);
    const struct {
        QString entry, kindFolder, destination;
        bool replaced, storeCopy;
    } expected[] = {
        {"sub/dog.pac", QStringLiteral("おやつ"), snack(), true, false},
        {"sub/dog.pac", "", stored(), true, true},
        {"room.pac", QStringLiteral("プラグインフォルダ"),
         folder() + QStringLiteral("/プラグインフォルダ/room.pac"), false, false},
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].archive, path) << i;
        EXPECT_EQ(files[i].entry, expected[i].entry) << i;
        EXPECT_EQ(files[i].kindFolder, expected[i].kindFolder) << i;
        EXPECT_EQ(files[i].destination, expected[i].destination) << i;
        EXPECT_EQ(files[i].replaced, expected[i].replaced) << i;
        EXPECT_EQ(files[i].storeCopy, expected[i].storeCopy) << i;
    }

    EXPECT_TRUE(journal->undo(recorded.number).complete());
    EXPECT_EQ(test::readBytes(snack()), "old dog");
    EXPECT_EQ(test::readBytes(stored()), "stored dog");
    EXPECT_FALSE(QFile::exists(expected[2].destination));
}

// Two archives of one run that both hold the same snack: the undo takes the
// second back, then the first.
// The preview asks who wrote the files under the PostPet and store folders
// in one go: a folder's files are those whose path goes on past its name
// and a slash, however the folder is written.
TEST_F(JournalRunTest, WritersInAFolderAreThoseOfItsFilesAlone) {
    inputs.copySnacks = true;
    run({archive("a.zip", {{"dog.pac", "new dog"}})});
    const QString digest = fileStateAt(bytesFromText(snack())).digest;
    const qint64 number = journal->runs(0, 1).at(0).number;
    const struct {
        QString folder;
        bool snackKnown, storedKnown;
    } table[] = {
        {folder(), true, false},
        {folder() + "/", true, false},
        {folder() + "/おやつ", true, false},
        {folder() + "/おや", false, false},
        {snack(), false, false},
        {inputs.storeFolder, false, true},
        {root.path(), true, true},
    };
    for (const auto& c : table) {
        const JournalWriters writers = journal->writersIn({c.folder});
        EXPECT_EQ(writers.anyAt(snack()), c.snackKnown) << c.folder.toStdString();
        EXPECT_EQ(writers.anyAt(stored()), c.storedKnown) << c.folder.toStdString();
        const std::optional<JournalWriter> writer = writers.writerOf(snack(), digest);
        EXPECT_EQ(writer ? writer->run : 0, c.snackKnown ? number : 0) << c.folder.toStdString();
    }
    // Only the bytes the run left name it.
    EXPECT_FALSE(journal->writersIn({folder()}).writerOf(snack(), QString(64, '0')));
}

TEST_F(JournalRunTest, FileWrittenTwiceByOneRunGoesBackToWhatStoodBefore) {
    QDir().mkpath(folder() + QStringLiteral("/おやつ"));
    test::writeBytes(snack(), "old dog");
    run({archive("a.zip", {{"dog.pac", "first dog"}}), archive("b.zip", {{"dog.pac", "second dog"}})});
    EXPECT_EQ(test::readBytes(snack()), "second dog");
    const qint64 number = journal->runs(0, 1).at(0).number;
    ASSERT_EQ(journal->files(number).size(), 2u);
    EXPECT_TRUE(journal->undo(number).complete());
    EXPECT_EQ(test::readBytes(snack()), "old dog");
    EXPECT_EQ(keptFiles(), QStringList());
}

TEST_F(JournalRunTest, RunThatWritesNothingLeavesNoRun) {
    const QString path = archive("a.zip", {{"dog.pac", "dog"}, {"cat.pac", "cat"}});
    ui.extract = false;
    run({path});
    // Failed extractions leave no record either: damaged data, and a kind
    // folder that cannot be made.
    ui.extract = true;
    const QString damaged = archive("b.zip", {{"dog.pac", "dogdogdog", false}});
    test::patchFile(damaged, "dogdogdog", "catcatcat");
    run({damaged});
    test::writeBytes(folder() + QStringLiteral("/おやつ"), "a file where the folder should be");
    run({path});
    EXPECT_EQ(ui.boxes, QStringList(3, QStringLiteral("解凍に失敗しました")));
    EXPECT_EQ(journal->runCount(), 0);
    EXPECT_EQ(keptFiles(), QStringList());
}

// Kept bytes that cannot be written (a full disk) stop that one entry: the
// file it would replace stays, nothing is recorded, and the run goes on.
TEST_F(JournalRunTest, OldBytesThatCannotBeKeptStopTheEntry) {
    QDir().mkpath(folder() + QStringLiteral("/おやつ"));
    const QByteArray old(300000, 'o');
    test::writeBytes(snack(), old);
    // A file with a second name cannot be kept by a link of its own: its
    // bytes are copied, and the copy meets the limit.
    ASSERT_EQ(
        ::link(QFile::encodeName(snack()).constData(), QFile::encodeName(root.path() + "/alias").constData()),
        0);
    const QString path = archive("a.zip", {{"dog.pac", "new dog"}, {"cat.pac", "new cat"}});
    {
        test::FileSizeLimit limit(150000);
        run({path});
    }
    EXPECT_EQ(ui.boxes,
              QStringList(
                  {QStringLiteral("元のファイルを残せないため解凍しませんでした\n") + snack(), kExtracted}));
    EXPECT_EQ(test::readBytes(snack()), old);
    EXPECT_EQ(test::readBytes(snack("cat.pac")), "new cat");
    EXPECT_EQ(keptFiles(), QStringList());
    ASSERT_EQ(journal->runCount(), 1);
    const std::vector<JournalFile> files = journal->files(journal->runs(0, 1)[0].number);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].destination, snack("cat.pac"));
}

TEST_F(JournalRunTest, StoreCopyWhoseOldBytesCannotBeKeptIsNotMade) {
    test::writeBytes(stored(), QByteArray(300000, 's'));
    ASSERT_EQ(::link(QFile::encodeName(stored()).constData(),
                     QFile::encodeName(root.path() + "/alias").constData()),
              0);
    inputs.copySnacks = true;
    const QString path = archive("a.zip", {{"dog.pac", "new dog"}});
    {
        test::FileSizeLimit limit(150000);
        run({path});
    }
    EXPECT_EQ(ui.boxes,
              QStringList(
                  {QStringLiteral("元のファイルを残せないため複製しませんでした\n") + stored(), kExtracted}));
    EXPECT_EQ(test::readBytes(stored()), QByteArray(300000, 's'));
    EXPECT_EQ(test::readBytes(snack()), "new dog");
}

} // namespace
} // namespace ostrilo
