// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/readable_line.h"
#include "windows/widgets/reader_roles.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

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
