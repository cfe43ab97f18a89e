// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessible>
#include <QComboBox>

class QLabel;

namespace ostrilo {

// A combo box that a screen reader names by its accessible name, what it is
// for, and whose text it reads as its value, whether or not it is typed
// into. On Linux Qt names every combo box by its text, so a field holding a
// path would be read as the path alone, and a box not typed into would be
// read without its value.
class NamedComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
};

// Gives a window of one of the program's own classes another role for a
// screen reader; an alert, for instance, has its text read as it opens.
void setReaderRole(QWidget* window, QAccessible::Role role);

// Ties a line of a window to the control that tells its words whole to a
// screen reader (the one with the focus, or the window itself by its
// description): a reader reads a dialog's loose lines as it opens, apart
// from the rest (an English question heard twice, the first time without
// the entry's name), and a Japanese one never. The teller outlives the line.
void tieToTeller(QLabel* line, QWidget* teller);

// Lets Qt build the accessible interfaces above; once, before any window.
void installReaderInterfaces();

} // namespace ostrilo
