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
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// What a screen reader is told, as Qt's bridge to it would be.
struct Heard {
    const QObject* object;
    QAccessible::Event type;
    int child;
};
std::vector<Heard>& heard() {
    static std::vector<Heard> events;
    return events;
}
void hear(QAccessibleEvent* event) {
    heard().push_back({event->object(), event->type(), event->child()});
}

// Accessibility on and every event it sends recorded, for one test.
class Listening {
public:
    Listening() : before_(QAccessible::installUpdateHandler(hear)) {
        heard().clear();
        QAccessible::setActive(true);
    }
    ~Listening() {
        QAccessible::setActive(false);
        QAccessible::installUpdateHandler(before_);
    }

private:
    QAccessible::UpdateHandler before_;
};

// The cell a reader was last told has the focus, as (row, column), or none.
std::optional<std::pair<int, int>> lastFocusedCell(QTableView* view) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    for (auto event = heard().rbegin(); event != heard().rend(); ++event) {
        if (event->object != view || event->type != QAccessible::Focus || event->child < 0)
            continue;
        QAccessibleInterface* cell = table->child(event->child);
        if (!cell || !cell->tableCellInterface())
            return std::nullopt;
        return std::pair{cell->tableCellInterface()->rowIndex(), cell->tableCellInterface()->columnIndex()};
    }
    return std::nullopt;
}

// A table says nothing of where the user stands as it takes the focus, Qt
// reporting the table alone: the current row follows, the first when the
// rows were read again and none is current.
TEST(ReaderFocusTest, TableTellsItsCurrentRowAsItTakesTheFocus) {
    const struct {
        const char* what;
        int current;
        int told;
    } table[] = {
        {"a row current", 2, 2},
        {"none current", -1, 0},
    };
    for (const auto& c : table) {
        Listening listening;
        QWidget window;
        QStandardItemModel model(3, 2);
        auto* view = new QTableView(&window);
        auto* before = new QLineEdit(&window);
        view->setModel(&model);
        dressRowTable(view, {40, 40});
        window.show();
        QApplication::setActiveWindow(&window);
        before->setFocus();
        if (c.current >= 0)
            view->selectionModel()->setCurrentIndex(model.index(c.current, 0), QItemSelectionModel::NoUpdate);
        else
            view->selectionModel()->clearCurrentIndex();
        heard().clear();
        view->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(view->currentIndex().row(), c.told) << c.what;
        EXPECT_EQ(lastFocusedCell(view), std::optional(std::pair{c.told, 0})) << c.what;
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
