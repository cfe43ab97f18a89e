// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/name_text.h"
#include "history/journal.h"
#include "support/box_recorder.h"
#include "support/journal_runs.h"
#include "support/language_param.h"
#include "support/modal.h"
#include "support/odd_names.h"
#include "support/table_cells.h"
#include "windows/history/history_dlg.h"
#include "windows/history/history_texts.h"
#include "windows/start/program_language.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// The folder names double as the text in the first column of the file list; kUndone is the state
// shown in the last column of both lists.
const QString kSnacks = QStringLiteral("おやつ");
const QString kGuests = QStringLiteral("エキストラゲスト");
const QString kUndone = QStringLiteral("元に戻し済み");

using test::cells;

// Answers the next question box with `answer`, keeping what it asked.
void answerQuestion(QMessageBox::StandardButton answer, QString* asked = nullptr) {
    // This has to be called before the click that opens the question, because that click does not
    // return until the box is answered. It serves one box, so every question needs a call of its
    // own, and `asked` must stay alive until then.
    test::whenModalShown([answer, asked](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << "no question box";
        if (asked)
            *asked = box->text();
        box->button(answer)->click();
    });
}

// Run 1 writes a snack and its copy; run 2 replaces both and adds a guest.
class HistoryDlgTest : public testing::Test {
protected:
    // The window is made after both runs so that it opens with them in its list. The second run
    // brings dog.pac again with other bytes, which gives the undo tests something to put back.
    void SetUp() override {
        scratch.run({{"a.zip", {{"dog.pac", "dog-1"}}}});
        scratch.run({{"b.zip", {{"dog.pac", "dog-2"}, {"bird.pxr", "bird"}}}});
        dialog = std::make_unique<THistoryDlg>(scratch.journal());
        dialog->show();
    }
    void TearDown() override { dialog->close(); }

    QString snack() const { return scratch.postPet() + "/" + kSnacks + "/dog.pac"; }

    // The window works on the journal held here, so it is declared last and destroyed first.
    test::JournalScratch scratch;
    // Takes down the information and error boxes. Questions are not among them: they open as real
    // message boxes and are answered through answerQuestion.
    test::BoxRecorder boxes;
    std::unique_ptr<THistoryDlg> dialog;
};

TEST_F(HistoryDlgTest, ListsTheRunsNewestFirstWithTheFilesOfTheSelectedOne) {
    const QList<QStringList> runs = cells(dialog->Runs);
    ASSERT_EQ(runs.size(), 2);
    // The run numbers are compared only for their order, and mid(2) leaves out the first two
    // columns, so that the test does not depend on their exact values.
    EXPECT_GT(runs[0][0].toLongLong(), runs[1][0].toLongLong());
    EXPECT_EQ(runs[0].mid(2), QStringList({"b.zip", ""}));
    EXPECT_EQ(runs[1].mid(2), QStringList({"a.zip", ""}));
    EXPECT_EQ(dialog->Runs->currentIndex().row(), 0);
    // The second run replaced the snack and its copy in the store and created the guest, which has
    // no copy, so there are three rows.
    EXPECT_EQ(cells(dialog->Files), QList<QStringList>({{kSnacks, "dog.pac", "置換", ""},
                                                        {"store", "dog.pac", "置換", ""},
                                                        {kGuests, "bird.pxr", "新規", ""}}));
    EXPECT_TRUE(dialog->UndoRun->isEnabled());
    EXPECT_TRUE(dialog->SpaceUsed->text().startsWith(QStringLiteral("履歴の使用量：")));

    // Moving the selection fills the file list again. For the first run the same two paths are
    // new, as nothing stood there before it.
    QTest::keyClick(dialog->Runs, Qt::Key_Down);
    EXPECT_EQ(cells(dialog->Files),
              QList<QStringList>({{kSnacks, "dog.pac", "新規", ""}, {"store", "dog.pac", "新規", ""}}));
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(HistoryDlgTest, UndoPutsBackWhatStoodBeforeAndSaysSoInTheInformationBox) {
    dialog->UndoRun->click();

    // Both dog.pac files go back from dog-2 to dog-1. The guest did not exist before the run, so
    // undoing it means deleting the file.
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
    // A run that is wholly undone stays listed and selected, but cannot be undone a second time.
    EXPECT_FALSE(dialog->UndoRun->isEnabled());
}

TEST_F(HistoryDlgTest, AFileChangedSinceTheRunIsLeftAndTheErrorBoxNamesIt) {
    // The bytes now differ from those the run wrote, so undo must leave this file alone and report
    // it.
    test::writeBytes(snack(), "mine");
    dialog->UndoRun->click();

    EXPECT_EQ(test::readBytes(snack()), "mine");
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].icon, BoxIcon::Warning);
    const QStringList lines = boxes.boxes[0].text.split('\n');
    // value() gives an empty string for a missing line where indexing would stop the program. Only
    // the heading has a fixed place; the line about the file may stand anywhere after it.
    EXPECT_EQ(lines.value(0), QStringLiteral("元に戻せなかったファイルがあります"));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("おやつ/dog.pac: 解凍の後で変更されているため、そのままにしました")))
        << boxes.boxes[0].text.toStdString();
    EXPECT_TRUE(dialog->UndoRun->isEnabled()) << "what is left can be undone later";
}

TEST_F(HistoryDlgTest, DeletingRunsFromTheHistory) {
    const QString spaceBefore = dialog->SpaceUsed->text();
    answerQuestion(QMessageBox::Yes);
    dialog->ForgetRun->click();
    EXPECT_EQ(cells(dialog->Runs, 2), QList<QStringList>({{"a.zip", ""}}));
    EXPECT_EQ(cells(dialog->Files, 0).size(), 2) << "the remaining run is selected";
    EXPECT_EQ(test::readBytes(snack()), "dog-2") << "deleting from the history changes no file";

    // The run was made today, which is not before yesterday, so nothing qualifies. No question is
    // expected either, and none is prepared for: the window goes straight to saying that there is
    // nothing to delete.
    dialog->ForgetDate->setDate(QDate::currentDate().addDays(-1));
    dialog->ForgetBefore->click();
    EXPECT_EQ(cells(dialog->Runs).size(), 1);

    // Tomorrow as the limit takes in everything recorded today.
    dialog->ForgetDate->setDate(QDate::currentDate().addDays(1));
    answerQuestion(QMessageBox::Yes);
    dialog->ForgetBefore->click();
    EXPECT_TRUE(cells(dialog->Runs).isEmpty());
    EXPECT_TRUE(cells(dialog->Files).isEmpty());
    EXPECT_FALSE(dialog->UndoRun->isEnabled());
    EXPECT_FALSE(dialog->ForgetRun->isEnabled());
    EXPECT_NE(dialog->SpaceUsed->text(), spaceBefore);

    // One box for each of the three commands, in order: one run deleted, nothing to delete, one
    // run deleted.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("1 回分の履歴を削除しました"),
                                          QStringLiteral("削除する履歴はありません"),
                                          QStringLiteral("1 回分の履歴を削除しました")}));
    EXPECT_EQ(scratch.journal().runCount(), 0);
}

TEST_F(HistoryDlgTest, BothDeletionsAskFirstAndEnterAnswersNo) {
    // Newest first, so runs[0] is the run selected in the window and the one the first question
    // must name.
    const std::vector<JournalRun> runs = scratch.journal().runs(0, 2);
    const QDate tomorrow = QDate::currentDate().addDays(1);
    dialog->ForgetDate->setDate(tomorrow);
    struct Case {
        const char* what;
        QPushButton* button;
        QString question;
        // The runs that remain after a yes. The cases share one history and must keep their order:
        // it goes from 2 runs to 1 and then to 0, which is also why the second question speaks of
        // a single run.
        qint64 runsLeft;
    };
    const std::vector<Case> cases{
        {"one run", dialog->ForgetRun,
         QStringLiteral("%1 番の解凍 (%2) を履歴から削除しますか？\n削除した回は元に戻せなくなります。")
             .arg(runs[0].number)
             .arg(runTimeText(runs[0].when)),
         1},
        {"the runs before a day", dialog->ForgetBefore,
         QStringLiteral(
             "%1 より前の 1 回分の解凍を履歴から削除しますか？\n削除した回は元に戻せなくなります。")
             .arg(dayText(tomorrow)),
         0},
    };
    for (const Case& c : cases) {
        QString asked;
        bool noIsDefault = false;
        test::whenModalShown([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            asked = box->text();
            noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
            // The key goes to the box and not to a button, so it is the default button that
            // answers.
            QTest::keyClick(box, Qt::Key_Return);
        });
        c.button->click();
        EXPECT_EQ(asked, c.question) << c.what;
        EXPECT_TRUE(noIsDefault) << c.what;
        // After Enter the count is still one higher than after a yes: 2 in the first case, 1 in
        // the second.
        EXPECT_EQ(scratch.journal().runCount(), c.runsLeft + 1) << c.what << ": forgotten without a yes";
        EXPECT_TRUE(boxes.boxes.isEmpty()) << c.what;

        answerQuestion(QMessageBox::Yes);
        c.button->click();
        EXPECT_EQ(scratch.journal().runCount(), c.runsLeft) << c.what;
        EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("1 回分の履歴を削除しました")})) << c.what;
        // Emptied so that the next case can check again that no box came before the yes.
        boxes.boxes.clear();
    }
}

// Another copy of the program changes the history while the window shows it.
TEST_F(HistoryDlgTest, ACommandOnARunChangedElsewhereSaysWhatHappenedAndReadsTheListAgain) {
    const std::vector<JournalRun> runs = scratch.journal().runs(0, 2);
    const qint64 newer = runs[0].number;
    const QString gone = QStringLiteral("履歴に %1 番の解凍はありません\n一覧を読み直しました").arg(newer);
    struct Case {
        const char* what;
        // What the other copy does through a journal of its own, followed by the command given in
        // this window, whose list is then out of date.
        std::function<void(Journal&)> elsewhere;
        std::function<void(THistoryDlg&)> here;
        BoxIcon icon;
        QString said;
        QList<QStringList> listed; // the list afterwards, from its archives column
    };
    const std::vector<Case> cases{
        {"undo of a run forgotten elsewhere",
         [&](Journal& j) { j.forgetRun(newer); },
         [](THistoryDlg& d) { d.UndoRun->click(); },
         BoxIcon::Warning,
         gone,
         {{"a.zip", ""}}},
        {"undo of a run undone elsewhere",
         [&](Journal& j) { j.undo(newer); },
         [](THistoryDlg& d) { d.UndoRun->click(); },
         BoxIcon::None,
         QStringLiteral("%1 番の解凍は既に元に戻してあります").arg(newer),
         {{"b.zip", kUndone}, {"a.zip", ""}}},
        {"deletion of a run forgotten elsewhere",
         [&](Journal& j) { j.forgetRun(newer); },
         [](THistoryDlg& d) {
             // The question still comes first, as the window does not yet know that the run is
             // gone; only the yes brings the error.
             answerQuestion(QMessageBox::Yes);
             d.ForgetRun->click();
         },
         BoxIcon::Warning,
         gone,
         {{"a.zip", ""}}},
    };
    for (const Case& c : cases) {
        test::JournalScratch fresh;
        fresh.run({{"a.zip", {{"dog.pac", "dog-1"}}}});
        fresh.run({{"b.zip", {{"dog.pac", "dog-2"}, {"bird.pxr", "bird"}}}});
        // The expected texts carry the run number from the fixture's history, so the new history
        // must have numbered its runs the same way.
        ASSERT_EQ(fresh.journal().runs(0, 1).at(0).number, newer);
        // Opened before the change, so that its list still shows both runs when the command is
        // given.
        THistoryDlg window(fresh.journal());
        window.show();
        {
            QString why;
            // A second journal on the same folder stands for the other copy of the program. The
            // block ends its life before the command is given here.
            const std::unique_ptr<Journal> other = Journal::open(fresh.journalFolder(), why);
            ASSERT_NE(other, nullptr) << why.toStdString();
            c.elsewhere(*other);
        }
        test::BoxRecorder said;
        c.here(window);
        ASSERT_EQ(said.boxes.size(), 1) << c.what;
        EXPECT_EQ(said.boxes[0].icon, c.icon) << c.what;
        EXPECT_EQ(said.boxes[0].text, c.said) << c.what;
        EXPECT_EQ(cells(window.Runs, 2), c.listed) << c.what;
        // Counted in the journal itself, not the window, to show that the failed command removed
        // no other run.
        EXPECT_EQ(fresh.journal().runCount(), qint64(c.listed.size()))
            << c.what << ": nothing else forgotten";
        window.close();
    }
}

// The window in each language: no column header cut short, counts in the
// language's plural forms.
class HistoryDlgLanguageTest : public testing::TestWithParam<ProgramLanguage> {
protected:
    void SetUp() override { ASSERT_TRUE(installLanguage(GetParam(), &language_)); }

private:
    QObject language_;
};

TEST_P(HistoryDlgLanguageTest, EveryColumnHeaderShowsWhole) {
    test::JournalScratch scratch;
    scratch.run({{"a.zip", {{"dog.pac", "dog-1"}}}});
    THistoryDlg dialog(scratch.journal());
    dialog.show();
    for (QTableView* view : {dialog.Runs, dialog.Files}) {
        QHeaderView* header = view->horizontalHeader();
        // The style keeps a margin on each side of a header text, so a text 40 pixels wide with a
        // margin of 4 needs a column of at least 48.
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < header->count(); ++column) {
            const QString text = view->model()->headerData(column, Qt::Horizontal).toString();
            EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(text) + margins)
                << view->objectName().toStdString() << ": " << text.toStdString();
        }
    }
    dialog.close();
}

TEST_P(HistoryDlgLanguageTest, CountsAreSaidInTheLanguagesPluralForms) {
    const bool english = GetParam() == ProgramLanguage::English;
    test::JournalScratch scratch;
    test::BoxRecorder boxes;
    // Three runs give both forms: deleting the selected one speaks of one run, and deleting the
    // rest speaks of two.
    for (int i = 0; i < 3; ++i)
        scratch.run({{QStringLiteral("r%1.zip").arg(i), {{"dog.pac", QByteArray::number(i)}}}});
    THistoryDlg dialog(scratch.journal());
    dialog.show();
    QString asked;
    answerQuestion(QMessageBox::Yes);
    dialog.ForgetRun->click();
    dialog.ForgetDate->setDate(QDate::currentDate().addDays(1));
    answerQuestion(QMessageBox::Yes, &asked);
    dialog.ForgetBefore->click();

    EXPECT_EQ(boxes.texts(), english ? QStringList({"Forgot 1 run", "Forgot 2 runs"})
                                     : QStringList({QStringLiteral("1 回分の履歴を削除しました"),
                                                    QStringLiteral("2 回分の履歴を削除しました")}));
    // Only the second question is kept. The spaces around the English count make sure that it
    // stands as a number and words of its own.
    EXPECT_TRUE(asked.contains(english ? QStringLiteral(" 2 runs ") : QStringLiteral(" 2 回分")))
        << asked.toStdString();
    dialog.close();
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, HistoryDlgLanguageTest,
                         testing::Values(ProgramLanguage::Japanese, ProgramLanguage::English),
                         test::nameOfLanguage);

TEST_F(HistoryDlgTest, TheDateFieldOpensItsCalendarFromTheKeyboard) {
    QApplication::setActiveWindow(dialog.get());
    const QDate start = dialog->ForgetDate->date();
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const std::vector<Case> cases{{"F4", Qt::Key_F4, Qt::NoModifier},
                                  {"Alt+Down", Qt::Key_Down, Qt::AltModifier}};
    // Counts the days picked so far. The date is not reset between the cases, so F4 must end on
    // the start plus 1 and Alt+Down on the start plus 2.
    int day = 0;
    for (const Case& c : cases) {
        // Set again for each case, since the calendar takes the keyboard while it is open.
        dialog->ForgetDate->setFocus();
        QTest::keyClick(dialog->ForgetDate, c.key, c.modifiers);
        QCalendarWidget* calendar = dialog->ForgetDate->calendarWidget();
        ASSERT_TRUE(calendar->isVisible()) << c.what;
        // The next day, picked with the arrows and Enter.
        QWidget* days = calendar->focusProxy() ? calendar->focusProxy() : calendar;
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Return);
        EXPECT_FALSE(calendar->isVisible()) << c.what;
        EXPECT_EQ(dialog->ForgetDate->date(), start.addDays(++day)) << c.what;
    }
}

TEST_F(HistoryDlgTest, AScreenReaderHearsEachCaptionOnceAndWhatEachPartOfTheDateIs) {
    // Each caption is the label of its list, not a loose line of the window.
    for (const auto& [label, list] : {std::pair<QLabel*, QWidget*>{dialog->Label1, dialog->Runs},
                                      std::pair<QLabel*, QWidget*>{dialog->Label2, dialog->Files}}) {
        QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(label);
        bool labels = false;
        for (const auto& [other, relation] : caption->relations(QAccessible::Labelled))
            labels = labels || other->object() == list;
        EXPECT_TRUE(labels) << label->objectName().toStdString();
    }
    QAccessibleInterface* date = QAccessible::queryAccessibleInterface(dialog->ForgetDate);
    EXPECT_NE(date->text(QAccessible::Name), dialog->ForgetBefore->text())
        << "named like the button beside it";

    // Tab moves from the year to the month to the day, each named.
    QApplication::setActiveWindow(dialog.get());
    // The button just before the date field in the Tab order, so that one Tab enters the field
    // from outside, on its first part.
    dialog->ForgetRun->setFocus();
    QStringList parts;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog->ForgetDate);
    for (int i = 0; i < 3; ++i) {
        // The part is read before Tab moves on, so the three rounds give year, month and day, and
        // the third Tab leaves the field. Only the first word of the description is kept, which is
        // the name of the part.
        parts.append(date->text(QAccessible::Description).section(QLatin1Char(' '), 0, 0));
        QTest::keyClick(dialog->ForgetDate, Qt::Key_Tab);
    }
    EXPECT_EQ(parts, QStringList({QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")}));
    EXPECT_EQ(QApplication::focusWidget(), dialog->ForgetBefore) << "Tab leaves the field after the day";

    // The space the history takes is a line Tab reaches and a reader reads
    // under its name: a reader never reads a loose Japanese line.
    QTest::keyClick(dialog->ForgetBefore, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog->SpaceUsed);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog->SpaceUsed)->text(QAccessible::Name),
              QStringLiteral("履歴の使用量"));
    QTest::keyClick(dialog->SpaceUsed, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog->ShowInstalled);
    QTest::keyClick(dialog->ShowInstalled, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog->CloseButton);
}

TEST_F(HistoryDlgTest, TheKeyboardReachesEverything) {
    // The fixture's window is put away because this test runs one of its own through exec(), as a
    // modal dialog.
    dialog->close();
    QList<QWidget*> visited;
    int result = -1;
    test::whenModalShown([&](QWidget* modal) {
        auto* shown = qobject_cast<THistoryDlg*>(modal);
        ASSERT_NE(shown, nullptr);
        QApplication::setActiveWindow(shown);
        // The focus a user meets on opening the window, before any key is pressed; it should be
        // the list of runs.
        visited.append(QApplication::focusWidget());
        // The older run, then Tab to the undo button and Enter.
        QTest::keyClick(shown->Runs, Qt::Key_Down);
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget());
        }
        // Enter undoes the older run. Its result goes to the recorder and opens no window, so Esc
        // on the next line reaches the history window and ends exec().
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
    // The newer run wrote over the snack after the older one, so undoing the older one must not
    // touch what is there now.
    EXPECT_EQ(test::readBytes(snack()), "dog-2");
    EXPECT_EQ(boxes.boxes.size(), 1);
}

TEST(HistoryDlgNamesTest, NamesFromOutsideAreShownReadableAndAsTheyStand) {
    test::JournalScratch scratch;
    test::BoxRecorder boxes;
    const QString markupName = QStringLiteral("<b>dog&amp;.pac");
    // The archive name is given as raw bytes that are not valid UTF-8, and the window has to show
    // them as the readable あ.zip. The entry name looks like markup and must come through
    // unchanged.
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
    // The snacks are written straight to disk here, without an extraction that would make the
    // folder.
    QDir().mkpath(scratch.postPet() + "/" + kSnacks);
    // Recorded as the extraction run records, one snack a run.
    for (int i = 0; i < 101; ++i) {
        PlannedWrite write{"a.zip", "dog.pac", kSnacks, scratch.postPet() + "/" + kSnacks + "/dog.pac"};
        // Set back to 0 each time round, so that every write starts a run of its own and does not
        // join the one before.
        qint64 run = 0;
        const qint64 written = scratch.journal().beginWrite(run, write);
        // The file is written between beginWrite and finishWrite, so the journal meets the old
        // state first and the new one afterwards. From the second run on there is an old file,
        // which makes those runs replacements.
        test::writeBytes(write.destination, QByteArray::number(i));
        scratch.journal().finishWrite(written);
    }
    THistoryDlg dialog(scratch.journal());
    dialog.show();
    QCoreApplication::processEvents();
    // The list first holds 100 runs; the history has 101, the smallest number that leaves one to
    // be read later.
    EXPECT_EQ(dialog.Runs->model()->rowCount(), 100);

    // One keypress reaches the oldest run, and one the newest again.
    QTest::keyClick(dialog.Runs, Qt::Key_End, Qt::ControlModifier);
    // The missing row has to be read before the selection moves, or the key would stop at row 99
    // and a second press would be needed.
    EXPECT_EQ(dialog.Runs->model()->rowCount(), 101);
    EXPECT_EQ(dialog.Runs->currentIndex().row(), 100);
    EXPECT_EQ(cells(dialog.Files), QList<QStringList>({{kSnacks, "dog.pac", "新規", ""}}))
        << "the oldest run is the one that created the file";
    QTest::keyClick(dialog.Runs, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(dialog.Runs->currentIndex().row(), 0);
    // The newest run found the file of the run before it, so it is listed as a replacement.
    EXPECT_EQ(cells(dialog.Files), QList<QStringList>({{kSnacks, "dog.pac", "置換", ""}}));
    dialog.close();
}

} // namespace
} // namespace ostrilo
