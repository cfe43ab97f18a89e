// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessible>
#include <QComboBox>

namespace ostrilo {

// A combo box that a screen reader names by its accessible name, what it is
// for, and whose text it reads as its value. On Linux Qt names every combo
// box by its text, so a field holding a path would be read as the path
// alone.
class NamedComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
};

// Gives a window of one of the program's own classes another role for a
// screen reader; an alert, for instance, has its text read as it opens.
void setReaderRole(QWidget* window, QAccessible::Role role);

// Lets Qt build the accessible interfaces above; once, before any window.
void installReaderInterfaces();

} // namespace ostrilo
