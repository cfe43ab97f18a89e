// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/name_text.h"
#include "support/journal_runs.h"
#include "windows/start/journal_commands.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// Checks what the history and undo commands write, at two levels. The first tests call
// writeHistory and writeUndo on a scratch journal and compare the text; the later ones call
// printHistory and printUndo, which find the journal through XDG_DATA_HOME, and also check the
// status and the split between output and error streams. Run numbers are read back from the
// journal, and times are masked, because neither is fixed in advance.
QString history(const Journal& journal) {
    QString text;
    QTextStream out(&text);
    writeHistory(journal, out);
    out.flush();
    return text;
}

// The history with each run's time replaced by "TIME".
QString historyWithoutTimes(const Journal& journal) {
    // Multiline mode lets ^ match at each line, and only a run's head line starts with a number,
    // so the indented file lines stay as they are. The number is captured and put back: run 7 of
    // a.zip becomes "7  TIME  a.zip".
    static const QRegularExpression time(
        QStringLiteral("^(\\d+)  \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d  "),
        QRegularExpression::MultilineOption);
    return history(journal).replace(time, QStringLiteral("\\1  TIME  "));
}

class JournalCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        scratch.run({{"a.zip", {{"dog.pac", "dog-1"}}}});
        // This run overwrites the dog.pac of the first, which gives the tests a replaced file, and
        // adds bird.pxr as a new one. It spans two archives, and the bytes 82 A0 in the second
        // one's name must show as あ in the history.
        scratch.run(
            {{"b.zip", {{"dog.pac", "dog-2"}}}, {textFromBytes("\x82\xA0.zip"), {{"bird.pxr", "bird"}}}});
        // Newest first: index 0 is the run of two archives, index 1 the run of a.zip.
        const std::vector<JournalRun> runs = scratch.journal().runs(0, 2);
        older = runs.at(1).number;
        newer = runs.at(0).number;
    }

    // Undoes the run; gives what was written and whether it was complete.
    std::pair<QStringList, bool> undo(qint64 run) {
        QString text;
        QTextStream out(&text);
        const bool complete = writeUndo(scratch.journal(), run, out);
        out.flush();
        // Skipping empty parts drops the piece after the final line break, so the last element is
        // the closing summary line.
        return {text.split('\n', Qt::SkipEmptyParts), complete};
    }

    QString snack() const { return scratch.postPet() + QStringLiteral("/おやつ/dog.pac"); }

    test::JournalScratch scratch;
    qint64 older = 0;
    qint64 newer = 0;
};

TEST_F(JournalCommandsTest, HistoryPrintsEachRunNewestFirstWithItsFilesIndented) {
    // Files stand in the order they were written, each snack followed by its store copy. The
    // dog.pac lines say replaced in the newer run and new in the older one, because only the newer
    // run found a file there.
    EXPECT_EQ(historyWithoutTimes(scratch.journal()), QStringLiteral("%1  TIME  b.zip, あ.zip\n"
                                                                     "    おやつ/dog.pac  置換\n"
                                                                     "    store/dog.pac  置換\n"
                                                                     "    エキストラゲスト/bird.pxr  新規\n"
                                                                     "%2  TIME  a.zip\n"
                                                                     "    おやつ/dog.pac  新規\n"
                                                                     "    store/dog.pac  新規\n")
                                                          .arg(newer)
                                                          .arg(older));

    // An undone run keeps its place at the top of the history. The mark is added to its head line
    // and to the lines of its files.
    undo(newer);
    EXPECT_TRUE(history(scratch.journal()).startsWith(QString::number(newer)));
    EXPECT_TRUE(historyWithoutTimes(scratch.journal())
                    .contains(QStringLiteral("  b.zip, あ.zip  元に戻し済み\n"
                                             "    おやつ/dog.pac  置換  元に戻し済み\n")));
}

TEST_F(JournalCommandsTest, UndoSaysWhatItDidWithEachFile) {
    const auto [lines, complete] = undo(newer);
    EXPECT_TRUE(complete);
    EXPECT_EQ(lines,
              QStringList({snack() + QStringLiteral(": 元に戻しました"),
                           scratch.store() + QStringLiteral("/dog.pac: 元に戻しました"),
                           scratch.postPet() + QStringLiteral("/エキストラゲスト/bird.pxr: 削除しました"),
                           QStringLiteral("元に戻しました")}));
    // Undoing a replacement brings back the bytes of the run before, dog-1 in place of dog-2,
    // whereas bird.pxr replaced nothing and was deleted.
    EXPECT_EQ(test::readBytes(snack()), "dog-1");

    // Said once, and not as if it had been done now.
    const auto [again, completeAgain] = undo(newer);
    EXPECT_TRUE(completeAgain);
    EXPECT_EQ(again, QStringList({QStringLiteral("%1 番の解凍は既に元に戻してあります").arg(newer)}));
}

TEST_F(JournalCommandsTest, UndoOfARunWithAFileChangedSinceSaysWhatItLeft) {
    // The file now holds neither dog-1 nor dog-2. The undo recognizes that it is no longer what
    // the run wrote, leaves it alone and reports the whole undo as incomplete.
    test::writeBytes(snack(), "mine");
    const auto [lines, complete] = undo(newer);
    EXPECT_FALSE(complete);
    EXPECT_EQ(lines.first(), snack() + QStringLiteral(": 解凍の後で変更されているため、そのままにしました"));
    EXPECT_EQ(lines.last(), QStringLiteral("元に戻せなかったファイルがあります"));
    EXPECT_EQ(test::readBytes(snack()), "mine");
}

// Names from archives and folders with what a terminal would act on: each is
// printed escaped, and every file stays on its one line.
TEST(JournalCommandsNamesTest, EveryNamePrintedIsEscapedAndEachFileKeepsToOneLine) {
    test::JournalScratch scratch;
    const QString snacks = scratch.postPet() + QStringLiteral("/おやつ");
    const QString oddStore = scratch.root() + QStringLiteral("/st\x1bore\nnext");
    // The files are written directly, without an extraction, so both destination folders have to
    // exist beforehand.
    QDir().mkpath(snacks);
    test::makeFolder(oddStore);
    struct Case {
        const char* what;
        PlannedWrite write;
        QString shown; // how the printed line names it
    };
    // The history names a snack by its kind and file name, an archive by its file name alone, and
    // a store copy by the store folder's last part. That last part is where the odd characters of
    // oddStore sit, and the store case is the one with an empty kind and the final flag set.
    const std::vector<Case> cases{
        {"a line break in the entry's name",
         {"/d/a.zip", "dog\nx.pac", QStringLiteral("おやつ"), snacks + "/dog\nx.pac"},
         QStringLiteral("おやつ/dog\\nx.pac")},
        {"an escape sequence in the entry's name",
         {"/d/a.zip", "c\x1b[2J.pac", QStringLiteral("おやつ"), snacks + "/c\x1b[2J.pac"},
         QStringLiteral("おやつ/c\\x1b[2J.pac")},
        {"a C1 control in the entry's name",
         {"/d/a.zip", QStringLiteral("c\u009b1m.pac"), QStringLiteral("おやつ"),
          snacks + QStringLiteral("/c\u009b1m.pac")},
         QStringLiteral("おやつ/c\\x9b1m.pac")},
        {"a bidirectional override in the archive's name",
         {QStringLiteral("/d/\u202Egpj.zip"), "b.pac", QStringLiteral("おやつ"), snacks + "/b.pac"},
         QStringLiteral("\\u202egpj.zip")},
        {"an escape and a line break in the store folder's name",
         {"/d/a.zip", "s.pac", QString(), oddStore + "/s.pac", true},
         QStringLiteral("st\\x1bore\\nnext/s.pac")},
    };
    for (const Case& c : cases) {
        // A fresh zero for each case puts every write into a run of its own, which the line count
        // below relies on. The order is that of a real extraction: announce the write, put the
        // bytes in place, then finish it.
        qint64 run = 0;
        const qint64 written = scratch.journal().beginWrite(run, c.write);
        test::writeBytes(c.write.destination, "bytes");
        scratch.journal().finishWrite(written);
    }

    const QString printed = history(scratch.journal());
    // Each run prints one head line and one file line, so five cases give ten line breaks. An
    // unescaped line break in a name would raise the count.
    EXPECT_EQ(printed.count(QLatin1Char('\n')), 2 * int(cases.size())) << printed.toStdString();
    // The line break is the one control character let through. Everything below 0x20, 0x7f, the
    // range 0x80 to 0x9f and the override U+202E must have been turned into visible escapes.
    for (const QChar c : printed)
        EXPECT_TRUE(c == QLatin1Char('\n') ||
                    (c.unicode() >= 0x20 && c.unicode() != 0x7f &&
                     !(c.unicode() >= 0x80 && c.unicode() < 0xa0) && c.unicode() != 0x202e))
            << "U+" << std::hex << int(c.unicode());
    for (const Case& c : cases)
        EXPECT_TRUE(printed.contains(c.shown)) << c.what << "\n" << printed.toStdString();

    // An undo names each written file by its whole path, by the same rule.
    QString undone;
    QTextStream out(&undone);
    // The newest run is that of the last case, the store copy, so the expected path is the one
    // through oddStore.
    writeUndo(scratch.journal(), scratch.journal().runs(0, 1).at(0).number, out);
    out.flush();
    EXPECT_EQ(
        undone,
        QStringLiteral("%1/st\\x1bore\\nnext/s.pac: 削除しました\n元に戻しました\n").arg(scratch.root()));
}

// The commands as main() runs them, on the journal of a data folder of the
// test's own, with what they print caught in temporary files.
class JournalCommandsOutputTest : public testing::Test {
protected:
    void SetUp() override {
        // The print functions take no folder, so the variable is what points them at this test's
        // own data. The old value is kept because the environment is shared by the whole process.
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path() + "/data"));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", savedDataHome); }

    static QString contents(std::FILE* file) {
        // Rewinding flushes what was written and starts from the beginning. Reading goes on to the
        // end of the file, so the command may write to the same stream afterwards, and the stream
        // stays open so that a test can read it twice.
        std::rewind(file);
        QByteArray bytes;
        char buffer[4096];
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file))
            bytes.append(buffer, qsizetype(got));
        return QString::fromUtf8(bytes);
    }
    // Must be the folder the commands themselves derive from XDG_DATA_HOME, since tests create a
    // journal here and expect the commands to find it.
    QString journalFolder() const { return data.path() + "/data/Halgarth/Ostrilo"; }

    QTemporaryDir data;
    QByteArray savedDataHome;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
};

TEST_F(JournalCommandsOutputTest, WithoutAJournalTheHistoryHasNoRunsAndNothingIsCreated) {
    EXPECT_EQ(printHistory(out, err), 0);
    EXPECT_EQ(contents(out), QStringLiteral("履歴に解凍の記録はありません\n"));
    EXPECT_EQ(contents(err), QString());

    // An empty history is a normal answer with status 0, but undoing a run that does not exist is
    // a failure with status 1 and a message on the error stream.
    EXPECT_EQ(printUndo(3, out, err), 1);
    EXPECT_EQ(contents(err), QStringLiteral("ostrilo: 履歴に 3 番の解凍はありません\n"));
    EXPECT_FALSE(QFileInfo::exists(data.path() + "/data")) << "asking created the journal";
}

TEST_F(JournalCommandsOutputTest, AnEmptyJournalHasNoRunsEither) {
    {
        QString why;
        // Opening creates the journal, and the returned pointer is dropped at once, so it is
        // closed again before the command reads it.
        ASSERT_NE(Journal::open(journalFolder(), why), nullptr) << why.toStdString();
    }
    EXPECT_EQ(printHistory(out, err), 0);
    EXPECT_EQ(contents(out), QStringLiteral("履歴に解凍の記録はありません\n"));
}

TEST_F(JournalCommandsOutputTest, AnOutputThatCannotBeWrittenEndsWithOneAndAMessage) {
    // Opening /dev/full succeeds; it is the writing that fails, as on a full disk.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    // The first round has no journal and the second an empty one, so that the write failure is
    // reported in both cases.
    for (const bool withJournal : {false, true}) {
        if (withJournal) {
            QString why;
            ASSERT_NE(Journal::open(journalFolder(), why), nullptr) << why.toStdString();
        }
        EXPECT_EQ(printHistory(full, err), 1) << "with a journal: " << withJournal;
        // The error flag of a stream stays set until cleared. Without this the second round could
        // fail because of the first round's error.
        std::clearerr(full);
    }
    EXPECT_TRUE(contents(err).startsWith(QStringLiteral("ostrilo: 出力を書き込めません (")))
        << contents(err).toStdString();
    std::fclose(full);
}

// While another copy writes the file, the undo says within its first
// seconds that it waits and on what, and gives up at its limit with 1,
// having changed nothing.
TEST_F(JournalCommandsOutputTest, AnUndoOfAFileAnotherCopyIsWritingSaysItWaitsAndGivesUp) {
    using namespace std::chrono_literals;
    QString why;
    // This second handle on the same journal plays the other copy, and it stays open through the
    // undo.
    const std::unique_ptr<Journal> other = Journal::open(journalFolder(), why);
    ASSERT_NE(other, nullptr) << why.toStdString();
    const QString path = data.path() + "/dog.pac";
    qint64 run = 0;
    const qint64 write = other->beginWrite(run, {"/dl/a.zip", "dog.pac", "おやつ", path, false});
    test::writeBytes(path, "dog");
    other->finishWrite(write);
    qint64 next = 0;
    // Begun and never finished, so the journal holds the path as being written for as long as the
    // undo waits.
    other->beginWrite(next, {"/dl/b.zip", "dog.pac", "おやつ", path, false});

    // Waits of milliseconds let the undo reach its limit quickly. The notice of waiting goes to
    // the error stream, the result for the file to the output.
    EXPECT_EQ(printUndo(run, out, err, {300ms, 50ms, {}, {}}), 1);
    EXPECT_EQ(contents(err), QStringLiteral("ostrilo: 別のOstriloがこのファイルに書き込んでいます (%1)。"
                                            "終わるまで待っています\n")
                                 .arg(path));
    EXPECT_TRUE(contents(out).contains(
        QStringLiteral("元に戻せませんでした (別のOstriloがこのファイルに書き込んでいます)")))
        << contents(out).toStdString();
    EXPECT_EQ(test::readBytes(path), "dog");
}

} // namespace
} // namespace ostrilo
