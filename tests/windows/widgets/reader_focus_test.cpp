// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/readable_line.h"
#include "windows/widgets/reader_roles.h"
#include "windows/widgets/row_table.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// A table whose rows were read again has no current row, and a screen
// reader told of the table alone stands nowhere: as it takes the focus the
// first row becomes current, unselected, and the row is told (the screen
// reader test hears it); a current row stays.
TEST(ReaderFocusTest, ATableTakingTheFocusHasACurrentRow) {
    const struct {
        const char* what;
        int current;
        int then;
    } table[] = {
        {"a row current", 2, 2},
        {"none current", -1, 0},
    };
    for (const auto& c : table) {
        QWidget window;
        QStandardItemModel model(3, 2);
        auto* view = new QTableView(&window);
        auto* before = new QLineEdit(&window);
        view->setModel(&model);
        dressRowTable(view, {40, 40});
        window.show();
        QApplication::setActiveWindow(&window);
        before->setFocus();
        view->selectionModel()->setCurrentIndex(model.index(std::max(c.current, 0), 0),
                                                QItemSelectionModel::NoUpdate);
        if (c.current < 0)
            view->selectionModel()->clearCurrentIndex();
        view->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(view->currentIndex().row(), c.then) << c.what;
        EXPECT_FALSE(view->selectionModel()->hasSelection()) << c.what;
    }
}

// A box not typed into has its value read as its text; one typed into is
// read from its field.
TEST(ReaderFocusTest, ComboBoxValueIsReadAsItsText) {
    installReaderInterfaces();
    for (const bool editable : {false, true}) {
        NamedComboBox box;
        box.setEditable(editable);
        box.addItems({QStringLiteral("/"), QStringLiteral("/media/ペット")});
        box.setCurrentIndex(1);
        box.setAccessibleName(QStringLiteral("ドライブ"));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&box);
        EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("ドライブ"));
        QAccessibleTextInterface* text = read->textInterface();
        if (editable) {
            EXPECT_EQ(text, nullptr) << "its field has the text";
            continue;
        }
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("/media/ペット"));
        box.setCurrentIndex(0);
        EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("/"));
    }
}

// A line Tab reaches, named for what it tells, whose text cannot be changed.
TEST(ReaderFocusTest, ReadableLineIsReachedAndNotChanged) {
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* line = new ReadableLine(QStringLiteral("履歴の使用量"), &window);
    line->setText(QStringLiteral("履歴の使用量：1.2 KB"));
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), line);
    QTest::keyClicks(line, QStringLiteral("x"));
    EXPECT_EQ(line->text(), QStringLiteral("履歴の使用量：1.2 KB"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name),
              QStringLiteral("履歴の使用量"));
}

} // namespace
} // namespace ostrilo
