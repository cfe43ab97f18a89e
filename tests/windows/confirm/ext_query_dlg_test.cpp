// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/modal.h"
#include "support/odd_names.h"
#include "windows/confirm/ext_query_dlg.h"
#include "windows/widgets/reader_roles.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// The destination line for a room, the kind that askWith offers as the guess.
const QString kRoomLine = QStringLiteral("解凍先：プラグインフォルダ");

TEST(ExtQueryDlgTest, LayoutAndTexts) {
    TExtQueryDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("確認"));
    EXPECT_EQ(dlg.size(), QSize(234, 268));
    const std::pair<QWidget*, QRect> table[] = {
        {dlg.Line1, {16, 16, 201, 16}},   {dlg.Line2, {16, 32, 201, 16}},   {dlg.Line3, {16, 48, 201, 16}},
        {dlg.Line4, {16, 64, 201, 16}},   {dlg.Line5, {16, 80, 201, 16}},   {dlg.RGroup, {24, 104, 185, 105}},
        {dlg.Extract, {24, 224, 75, 25}}, {dlg.Cancel, {136, 224, 75, 25}},
    };
    for (const auto& [control, rect] : table)
        EXPECT_EQ(control->geometry(), rect) << control->objectName().toStdString();
    EXPECT_EQ(dlg.Line3->text(), QStringLiteral("間違いなら、ﾗｼﾞｵﾎﾞﾀﾝで変更して下さい"));
    EXPECT_EQ(dlg.Line4->text(), QStringLiteral("次のﾌｫﾙﾀﾞに解凍されます"));
    EXPECT_EQ(dlg.RGroup->title(), QStringLiteral("種別"));
    const QString items[] = {QStringLiteral("おやつ"), QStringLiteral("部屋"), QStringLiteral("宝物"),
                             QStringLiteral("ゲスト")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dlg.item(i)->text(), items[i]);
    // Two columns: snack and room on the left, treasure and guest on the right.
    EXPECT_EQ(dlg.item(0)->x(), dlg.item(1)->x());
    // With the items numbered down the columns, 0 and 1 stand on the left and 2 and 3 on the
    // right. The arrow key test below relies on the same numbering.
    EXPECT_EQ(dlg.item(2)->x(), dlg.item(3)->x());
    EXPECT_LT(dlg.item(0)->x(), dlg.item(2)->x());
    EXPECT_LT(dlg.item(0)->y(), dlg.item(1)->y());
    EXPECT_EQ(dlg.item(0)->y(), dlg.item(2)->y());
    // No kind is checked until one is set or guessed.
    EXPECT_EQ(dlg.itemIndex(), -1);
    // With no default button, Enter pressed among the radio buttons has nothing to trigger.
    EXPECT_FALSE(dlg.Extract->isDefault());
    EXPECT_FALSE(dlg.Cancel->isDefault());
    EXPECT_EQ(dlg.Extract->font().pixelSize(), 16);
}

TEST(ExtQueryDlgTest, EntryNameLooksLikeMarkupAndIsShownAsItStands) {
    TExtQueryDlg dlg;
    const QString line1 = QStringLiteral("対象：") + test::kMarkupText + QStringLiteral(".pacは");
    // ask() waits until the dialog is answered, so the label is checked from this callback, which
    // then cancels to let ask() return 2.
    test::whenModalShown([&](QWidget*) {
        EXPECT_EQ(dlg.Line1->text(), line1);
        EXPECT_TRUE(test::showsAsItStands(dlg.Line1));
        dlg.Cancel->click();
    });
    PluginKind chosen = PluginKind::Snack;
    EXPECT_EQ(dlg.ask(line1, QStringLiteral("\"おやつ\"と思われます"), PluginKind::Snack, chosen), 2);
}

TEST(ExtQueryDlgTest, DestinationLineFollowsTheCheckedItemEvenWhileHidden) {
    TExtQueryDlg dlg;
    dlg.setItemIndex(1);
    EXPECT_EQ(dlg.Line5->text(), kRoomLine);
    dlg.setItemIndex(3);
    EXPECT_EQ(dlg.Line5->text(), QStringLiteral("解凍先：エキストラゲスト"));
    // Activation happens again whenever the user comes back to the window, so it is run twice
    // here: it must not put the destination line back to another kind.
    dlg.FormActivate();
    dlg.FormActivate();
    EXPECT_EQ(dlg.Line5->text(), QStringLiteral("解凍先：エキストラゲスト"));
}

// Shows the dialog with a room guessed, lets `act` answer it, and gives the
// result and the kind chosen.
std::pair<int, PluginKind> askWith(TExtQueryDlg& dlg, std::function<void(TExtQueryDlg&)> act) {
    // `act` is copied into the callback while the dialog is taken by reference. Each `act` has to
    // end by closing the dialog, or ask() below would not return.
    test::whenModalShown([&dlg, act](QWidget* modal) {
        EXPECT_EQ(modal, &dlg);
        EXPECT_EQ(dlg.Line5->text(), kRoomLine);
        act(dlg);
    });
    // Starts as a snack, which is not the guess, so a room in the result proves that ask() wrote
    // it.
    PluginKind chosen = PluginKind::Snack;
    const int result = dlg.ask("対象：x.pacは", "\"部屋\"と思われます", PluginKind::Room, chosen);
    return {result, chosen};
}

TEST(ExtQueryDlgTest, AnswersByButtonCloseBoxAndKeys) {
    // One way to answer. The result is 1 for extracting and 2 for cancelling or closing. The kind
    // is written in both cases: the cancelled rows expect the guessed room, not the snack that
    // askWith starts from.
    struct Case {
        const char* what;
        std::function<void(TExtQueryDlg&)> act;
        int result;
        PluginKind kind;
    };
    const Case table[] = {
        {"extract", [](TExtQueryDlg& d) { d.Extract->click(); }, 1, PluginKind::Room},
        {"change to guest, extract",
         [](TExtQueryDlg& d) {
             // Item 3 is the guest. The click must change the destination line at once, and
             // extracting must then give back the guest in place of the guessed room.
             QTest::mouseClick(d.item(3), Qt::LeftButton);
             EXPECT_EQ(d.Line5->text(), QStringLiteral("解凍先：エキストラゲスト"));
             d.Extract->click();
         },
         1, PluginKind::Guest},
        {"cancel", [](TExtQueryDlg& d) { d.Cancel->click(); }, 2, PluginKind::Room},
        {"close box", [](TExtQueryDlg& d) { d.close(); }, 2, PluginKind::Room},
        {"Esc does nothing",
         [](TExtQueryDlg& d) {
             // A plain QDialog is rejected by Esc, so this dialog has to hold the key back. Cancel
             // is clicked afterwards only to end the wait.
             QTest::keyClick(&d, Qt::Key_Escape);
             EXPECT_TRUE(d.isVisible());
             d.Cancel->click();
         },
         2, PluginKind::Room},
        {"Enter in the radio group does nothing",
         [](TExtQueryDlg& d) {
             d.item(1)->setFocus();
             QTest::keyClick(d.item(1), Qt::Key_Return);
             EXPECT_TRUE(d.isVisible());
             d.Cancel->click();
         },
         2, PluginKind::Room},
        {"Enter presses the focused button",
         [](TExtQueryDlg& d) {
             // Enter acts on the button with the focus although neither button is the default.
             d.Cancel->setFocus();
             QTest::keyClick(d.Cancel, Qt::Key_Return);
         },
         2, PluginKind::Room},
        {"Enter on extract",
         [](TExtQueryDlg& d) {
             d.Extract->setFocus();
             QTest::keyClick(d.Extract, Qt::Key_Return);
         },
         1, PluginKind::Room},
    };
    for (const Case& c : table) {
        // A new dialog for each case, because a dialog keeps its place and focus from one showing
        // to the next.
        TExtQueryDlg dlg;
        const auto [result, kind] = askWith(dlg, c.act);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(kind, c.kind) << c.what;
        EXPECT_FALSE(dlg.isVisible()) << c.what;
    }
}

// Tab and Shift+Tab enter the kinds on the checked one, so that Space there
// never changes the kind.
TEST(ExtQueryDlgTest, TabIntoTheKindsLandsOnTheCheckedOne) {
    const struct {
        const char* what;
        std::function<void(TExtQueryDlg&)> before;
        // A pointer to the member and not to a button, since the table is built before any of the
        // dialogs exists.
        QPushButton* TExtQueryDlg::*from;
        Qt::KeyboardModifier modifier;
        int landsOn;
    } table[] = {
        {"Tab from cancel, guess checked", [](TExtQueryDlg&) {}, &TExtQueryDlg::Cancel, Qt::NoModifier, 1},
        {"Shift+Tab from extract, guess checked", [](TExtQueryDlg&) {}, &TExtQueryDlg::Extract,
         Qt::ShiftModifier, 1},
        {"the user checked another", [](TExtQueryDlg& d) { QTest::mouseClick(d.item(3), Qt::LeftButton); },
         &TExtQueryDlg::Cancel, Qt::NoModifier, 3},
        {"the run checked another", [](TExtQueryDlg& d) { d.setItemIndex(2); }, &TExtQueryDlg::Extract,
         Qt::ShiftModifier, 2},
    };
    for (const auto& c : table) {
        TExtQueryDlg dlg;
        askWith(dlg, [&c](TExtQueryDlg& d) {
            // Qt gives the keyboard focus only to widgets of the active window, so this comes
            // before any focus is set.
            QApplication::setActiveWindow(&d);
            // Changes the checked kind, where the case asks for it, before the focus is put on the
            // starting button; Tab must then find the new kind and not the guess.
            c.before(d);
            QPushButton* from = d.*c.from;
            from->setFocus();
            QTest::keyClick(from, Qt::Key_Tab, c.modifier);
            EXPECT_EQ(d.focusWidget(), d.item(c.landsOn))
                << c.what << ": " << (d.focusWidget() ? d.focusWidget()->objectName().toStdString() : "none");
            d.Cancel->click();
        });
    }
}

// The arrows step through the four kinds in their order and round, each
// checked as it is reached; Qt alone stops at the edge of a column.
TEST(ExtQueryDlgTest, ArrowsStepThroughEveryKindAndRound) {
    // The steps go round in fours and ignore the layout: Down from 1, the foot of the left column,
    // goes to 2, the head of the right one; Right from 0 goes to 1 below it, not to 2 beside it;
    // Up from 0 wraps to 3.
    const struct {
        const char* what;
        int from;
        Qt::Key key;
        int to;
    } table[] = {
        {"Down from the first", 0, Qt::Key_Down, 1}, {"Down from the foot of a column", 1, Qt::Key_Down, 2},
        {"Down from the last", 3, Qt::Key_Down, 0},  {"Right from the first", 0, Qt::Key_Right, 1},
        {"Up from the first", 0, Qt::Key_Up, 3},     {"Up from the head of a column", 2, Qt::Key_Up, 1},
        {"Left from the last", 3, Qt::Key_Left, 2},
    };
    for (const auto& c : table) {
        TExtQueryDlg dlg;
        askWith(dlg, [&c](TExtQueryDlg& d) {
            QApplication::setActiveWindow(&d);
            // The check and the focus start on the same item, and both must have moved together
            // after the key.
            d.setItemIndex(c.from);
            d.item(c.from)->setFocus();
            QTest::keyClick(d.item(c.from), c.key);
            EXPECT_EQ(d.focusWidget(), d.item(c.to)) << c.what;
            EXPECT_EQ(d.itemIndex(), c.to) << c.what;
            d.Cancel->click();
        });
    }
}

// A screen reader hears the advice as the dialog opens and the question
// once, from the focused kind with its place in the group, and none of the
// lines loose: it would read the English ones apart, without the entry's
// name, and never the Japanese ones. The lines are set after the dialog is
// made, as a run sets them.
TEST(ExtQueryDlgTest, ReaderHearsTheAdviceAndTheQuestionOnce) {
    installReaderInterfaces();
    TExtQueryDlg dlg;
    askWith(dlg, [](TExtQueryDlg& d) {
        // Line3 holds the advice to change a wrong guess. As the description of the dialog itself
        // it belongs to the window and not to any one kind.
        EXPECT_EQ(d.accessibleDescription(), d.Line3->text());
        // A reader reads a line tied to a control only where it is told.
        for (QLabel* line : {d.Line1, d.Line2, d.Line3, d.Line4, d.Line5}) {
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(line);
            EXPECT_FALSE(read->relations(QAccessible::Labelled).isEmpty())
                << line->objectName().toStdString();
            EXPECT_EQ(read->text(QAccessible::Name), line->text());
        }
        for (int i = 0; i < 4; ++i) {
            const QString told = d.item(i)->accessibleDescription();
            // The opening is the first line, the second line and a full stop, then the start of
            // the destination line; what follows the colon is left open. The end gives the place
            // counted from 1, so item 0 is told as number 1 of 4.
            EXPECT_TRUE(told.startsWith(QStringLiteral("対象：x.pacは\"部屋\"と思われます。解凍先："))) << i;
            EXPECT_TRUE(told.endsWith(QStringLiteral("（4 個中 %1 番目）").arg(i + 1))) << told.toStdString();
        }
        d.Cancel->click();
    });
}

TEST(ExtQueryDlgTest, KeepsPlaceAndFocusBetweenShowings) {
    TExtQueryDlg dlg;
    QPoint firstPlace;
    askWith(dlg, [&firstPlace](TExtQueryDlg& d) {
        EXPECT_EQ(d.focusWidget(), d.item(1)) << "the checked item starts with the focus";
        firstPlace = d.pos();
        // The offset makes the new place differ from the one the dialog chose by itself, so the
        // second showing can tell a kept position from a fresh one.
        d.move(firstPlace + QPoint(30, 20));
        QApplication::setActiveWindow(&d);
        d.Cancel->setFocus();
        EXPECT_EQ(d.focusWidget(), d.Cancel);
        d.Cancel->click();
    });
    askWith(dlg, [firstPlace](TExtQueryDlg& d) {
        EXPECT_EQ(d.pos(), firstPlace + QPoint(30, 20));
        // The second showing guesses a room again, yet the focus stays on the button last used and
        // does not return to the checked kind.
        EXPECT_EQ(d.focusWidget(), d.Cancel)
            << (d.focusWidget() ? d.focusWidget()->objectName().toStdString() : "none");
        d.Cancel->click();
    });
}

} // namespace
} // namespace ostrilo
