// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateEdit>

namespace ostrilo {

// A date typed as year, month and day, or picked from a calendar that F4 or
// Alt+Down opens as well as the arrow beside the field. Tab moves from one
// part of the date to the next, as in any date field; the part being changed
// is named in the field's description, so a screen reader says what the
// number it reads is.
class DateField : public QDateEdit {
    Q_OBJECT
public:
    DateField(const QDate& date, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Opens the calendar below the field, as its arrow does.
    void openCalendar();
    void describeSection();
};

} // namespace ostrilo
