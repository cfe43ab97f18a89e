// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/name_text.h"
#include "support/journal_runs.h"
#include "windows/start/journal_commands.h"

#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

QString history(const Journal& journal) {
    QString text;
    QTextStream out(&text);
    writeHistory(journal, out);
    out.flush();
    return text;
}

// The history with each run's time replaced by "TIME".
QString historyWithoutTimes(const Journal& journal) {
    static const QRegularExpression time(
        QStringLiteral("^(\\d+)  \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d  "),
        QRegularExpression::MultilineOption);
    return history(journal).replace(time, QStringLiteral("\\1  TIME  "));
}

class JournalCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        scratch.run({{"a.zip", {{"dog.pac", "dog-1"}}}});
        scratch.run(
            {{"b.zip", {{"dog.pac", "dog-2"}}}, {textFromBytes("\x82\xA0.zip"), {{"bird.pxr", "bird"}}}});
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
        return {text.split('\n', Qt::SkipEmptyParts), complete};
    }

    QString snack() const { return scratch.postPet() + QStringLiteral("/おやつ/dog.pac"); }

    test::JournalScratch scratch;
    qint64 older = 0;
    qint64 newer = 0;
};

TEST_F(JournalCommandsTest, HistoryPrintsEachRunNewestFirstWithItsFilesIndented) {
    EXPECT_EQ(historyWithoutTimes(scratch.journal()), QStringLiteral("%1  TIME  b.zip, あ.zip\n"
                                                                     "    おやつ/dog.pac  置換\n"
                                                                     "    store/dog.pac  置換\n"
                                                                     "    エキストラゲスト/bird.pxr  新規\n"
                                                                     "%2  TIME  a.zip\n"
                                                                     "    おやつ/dog.pac  新規\n"
                                                                     "    store/dog.pac  新規\n")
                                                          .arg(newer)
                                                          .arg(older));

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
    EXPECT_EQ(test::readBytes(snack()), "dog-1");

    const auto [again, completeAgain] = undo(newer);
    EXPECT_TRUE(completeAgain);
    EXPECT_EQ(again.first(), snack() + QStringLiteral(": 既に元に戻してあります"));
}

TEST_F(JournalCommandsTest, UndoOfARunWithAFileChangedSinceSaysWhatItLeft) {
    test::writeBytes(snack(), "mine");
    const auto [lines, complete] = undo(newer);
    EXPECT_FALSE(complete);
    EXPECT_EQ(lines.first(), snack() + QStringLiteral(": 解凍の後で変更されているため、そのままにしました"));
    EXPECT_EQ(lines.last(), QStringLiteral("元に戻せなかったファイルがあります"));
    EXPECT_EQ(test::readBytes(snack()), "mine");
}

} // namespace
} // namespace ostrilo
