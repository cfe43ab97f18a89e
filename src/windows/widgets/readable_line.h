// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLineEdit>

namespace ostrilo {

// A line of a window's own text, drawn as plain text, that Tab reaches and a
// screen reader reads in any language, under `name`, what the line tells.
// A reader speaks a dialog's loose lines as it opens only when they hold
// three space-separated words, which a Japanese line never has, and Tab
// never stops on a label: a verdict or a figure a window shows in a label is
// out of a blind user's reach. The text can be selected and copied, not
// changed.
class ReadableLine : public QLineEdit {
    Q_OBJECT
public:
    ReadableLine(const QString& name, QWidget* parent);
};

} // namespace ostrilo
