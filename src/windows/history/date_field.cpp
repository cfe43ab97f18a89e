// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/history/date_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace ostrilo {

DateField::DateField(const QDate& date, QWidget* parent) : QDateEdit(date, parent) {
    setCalendarPopup(true);
    // The part being changed is the one selected in the text.
    connect(lineEdit(), &QLineEdit::selectionChanged, this, &DateField::describeSection);
    connect(lineEdit(), &QLineEdit::cursorPositionChanged, this, &DateField::describeSection);
    describeSection();
}

void DateField::openCalendar() {
    if (!isEnabled() || isReadOnly())
        return;
    // Qt opens its calendar only for a press on the arrow: the press is
    // made there, as the field draws it.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPointF arrow =
        QRectF(style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this))
            .center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    mousePressEvent(&press);
}

void DateField::keyPressEvent(QKeyEvent* event) {
    const bool opens = (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) ||
                       (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier);
    if (!opens) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    openCalendar();
}

void DateField::describeSection() {
    QString part;
    switch (currentSection()) {
    case YearSection:
        part = tr("年");
        break;
    case MonthSection:
        part = tr("月");
        break;
    case DaySection:
        part = tr("日");
        break;
    default:
        part = tr("日付");
        break;
    }
    const QString description = tr("%1 (F4 または Alt+下矢印でカレンダーを開きます)").arg(part);
    if (accessibleDescription() != description)
        setAccessibleDescription(description);
}

} // namespace ostrilo
