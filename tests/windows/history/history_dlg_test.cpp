// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/name_text.h"
#include "support/box_recorder.h"
#include "support/journal_runs.h"
#include "support/modal.h"
#include "support/odd_names.h"
#include "support/table_cells.h"
#include "windows/history/history_dlg.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

const QString kSnacks = QStringLiteral("おやつ");
const QString kGuests = QStringLiteral("エキストラゲスト");
const QString kUndone = QStringLiteral("元に戻し済み");

using test::cells;

// Run 1 writes a snack and its copy; run 2 replaces both and adds a guest.
class HistoryDlgTest : public testing::Test {
protected:
    void SetUp() override {
        scratch.run({{"a.zip", {{"dog.pac", "dog-1"}}}});
        scratch.run({{"b.zip", {{"dog.pac", "dog-2"}, {"bird.pxr", "bird"}}}});
        dialog = std::make_unique<THistoryDlg>(scratch.journal());
        dialog->show();
    }
    void TearDown() override { dialog->close(); }

    QString snack() const { return scratch.postPet() + "/" + kSnacks + "/dog.pac"; }

    test::JournalScratch scratch;
    test::BoxRecorder boxes;
    std::unique_ptr<THistoryDlg> dialog;
};

TEST_F(HistoryDlgTest, ListsTheRunsNewestFirstWithTheFilesOfTheSelectedOne) {
    const QList<QStringList> runs = cells(dialog->Runs);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_GT(runs[0][0].toLongLong(), runs[1][0].toLongLong());
    EXPECT_EQ(runs[0].mid(2), QStringList({"b.zip", ""}));
    EXPECT_EQ(runs[1].mid(2), QStringList({"a.zip", ""}));
    EXPECT_EQ(dialog->Runs->currentIndex().row(), 0);
    EXPECT_EQ(cells(dialog->Files), QList<QStringList>({{kSnacks, "dog.pac", "置換", ""},
                                                        {"store", "dog.pac", "置換", ""},
                                                        {kGuests, "bird.pxr", "新規", ""}}));
    EXPECT_TRUE(dialog->UndoRun->isEnabled());
    EXPECT_TRUE(dialog->SpaceUsed->text().startsWith(QStringLiteral("履歴の使用量：")));

    QTest::keyClick(dialog->Runs, Qt::Key_Down);
    EXPECT_EQ(cells(dialog->Files),
              QList<QStringList>({{kSnacks, "dog.pac", "新規", ""}, {"store", "dog.pac", "新規", ""}}));
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(HistoryDlgTest, UndoPutsBackWhatStoodBeforeAndSaysSoInTheInformationBox) {
    dialog->UndoRun->click();

    EXPECT_EQ(test::readBytes(snack()), "dog-1");
    EXPECT_EQ(test::readBytes(scratch.store() + "/dog.pac"), "dog-1");
    EXPECT_FALSE(QFile::exists(scratch.postPet() + "/" + kGuests + "/bird.pxr"));
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].icon, BoxIcon::None);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("元に戻しました\n"
                                                  "おやつ/dog.pac: 元に戻しました\n"
                                                  "store/dog.pac: 元に戻しました\n"
                                                  "エキストラゲスト/bird.pxr: 削除しました"));
    EXPECT_EQ(dialog->Runs->currentIndex().row(), 0);
    EXPECT_EQ(cells(dialog->Runs)[0].last(), kUndone);
    EXPECT_EQ(cells(dialog->Files, 3), QList<QStringList>({{kUndone}, {kUndone}, {kUndone}}));
    EXPECT_FALSE(dialog->UndoRun->isEnabled());
}

TEST_F(HistoryDlgTest, AFileChangedSinceTheRunIsLeftAndTheErrorBoxNamesIt) {
    test::writeBytes(snack(), "mine");
    dialog->UndoRun->click();

    EXPECT_EQ(test::readBytes(snack()), "mine");
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].icon, BoxIcon::Warning);
    const QStringList lines = boxes.boxes[0].text.split('\n');
    EXPECT_EQ(lines.value(0), QStringLiteral("元に戻せなかったファイルがあります"));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("おやつ/dog.pac: 解凍の後で変更されているため、そのままにしました")))
        << boxes.boxes[0].text.toStdString();
    EXPECT_TRUE(dialog->UndoRun->isEnabled()) << "what is left can be undone later";
}

TEST_F(HistoryDlgTest, DeletingRunsFromTheHistory) {
    const QString spaceBefore = dialog->SpaceUsed->text();
    dialog->ForgetRun->click();
    EXPECT_EQ(cells(dialog->Runs, 2), QList<QStringList>({{"a.zip", ""}}));
    EXPECT_EQ(cells(dialog->Files, 0).size(), 2) << "the remaining run is selected";
    EXPECT_EQ(test::readBytes(snack()), "dog-2") << "deleting from the history changes no file";

    dialog->ForgetDate->setDate(QDate::currentDate().addDays(-1));
    dialog->ForgetBefore->click();
    EXPECT_EQ(cells(dialog->Runs).size(), 1);

    dialog->ForgetDate->setDate(QDate::currentDate().addDays(1));
    dialog->ForgetBefore->click();
    EXPECT_TRUE(cells(dialog->Runs).isEmpty());
    EXPECT_TRUE(cells(dialog->Files).isEmpty());
    EXPECT_FALSE(dialog->UndoRun->isEnabled());
    EXPECT_FALSE(dialog->ForgetRun->isEnabled());
    EXPECT_NE(dialog->SpaceUsed->text(), spaceBefore);

    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("1 回分の履歴を削除しました"),
                                          QStringLiteral("削除する履歴はありません"),
                                          QStringLiteral("1 回分の履歴を削除しました")}));
    EXPECT_EQ(scratch.journal().runCount(), 0);
}

TEST_F(HistoryDlgTest, TheKeyboardReachesEverything) {
    dialog->close();
    QList<QWidget*> visited;
    int result = -1;
    test::whenModalShown([&](QWidget* modal) {
        auto* shown = qobject_cast<THistoryDlg*>(modal);
        ASSERT_NE(shown, nullptr);
        QApplication::setActiveWindow(shown);
        visited.append(QApplication::focusWidget());
        // The older run, then Tab to the undo button and Enter.
        QTest::keyClick(shown->Runs, Qt::Key_Down);
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    THistoryDlg modal(scratch.journal());
    result = modal.exec();

    EXPECT_EQ(result, 2);
    EXPECT_EQ(visited, QList<QWidget*>({modal.Runs, modal.Files, modal.UndoRun}));
    // The older run is taken back; the later one keeps the files it replaced.
    const std::vector<JournalRun> runs = scratch.journal().runs(0, 2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FALSE(runs[0].undone);
    EXPECT_TRUE(runs[1].undone);
    EXPECT_EQ(test::readBytes(snack()), "dog-2");
    EXPECT_EQ(boxes.boxes.size(), 1);
}

TEST(HistoryDlgNamesTest, NamesFromOutsideAreShownReadableAndAsTheyStand) {
    test::JournalScratch scratch;
    test::BoxRecorder boxes;
    const QString markupName = QStringLiteral("<b>dog&amp;.pac");
    scratch.run({{textFromBytes("\x82\xA0.zip"), {{markupName.toUtf8(), "dog"}}}});
    THistoryDlg dialog(scratch.journal());
    dialog.show();

    EXPECT_EQ(cells(dialog.Runs, 2), QList<QStringList>({{QStringLiteral("あ.zip"), ""}}));
    EXPECT_EQ(cells(dialog.Files, 1)[0][0], markupName);
    for (QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_TRUE(test::showsAsItStands(label)) << label->objectName().toStdString();
    dialog.close();
}

TEST(HistoryDlgLongTest, ALongHistoryIsReadAsTheListIsScrolledToItsEnd) {
    test::JournalScratch scratch;
    QDir().mkpath(scratch.postPet() + "/" + kSnacks);
    // Recorded as the extraction run records, one snack a run.
    for (int i = 0; i < 101; ++i) {
        PlannedWrite write{"a.zip", "dog.pac", kSnacks, scratch.postPet() + "/" + kSnacks + "/dog.pac"};
        qint64 run = 0;
        const qint64 written = scratch.journal().beginWrite(run, write);
        test::writeBytes(write.destination, QByteArray::number(i));
        scratch.journal().finishWrite(written);
    }
    THistoryDlg dialog(scratch.journal());
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.Runs->model()->rowCount(), 100);

    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(dialog.Runs, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(dialog.Runs->model()->rowCount(), 101);
    EXPECT_EQ(dialog.Runs->currentIndex().row(), 100);
    EXPECT_EQ(cells(dialog.Files), QList<QStringList>({{kSnacks, "dog.pac", "新規", ""}}))
        << "the oldest run is the one that created the file";
    dialog.close();
}

} // namespace
} // namespace ostrilo
