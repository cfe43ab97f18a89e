// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace ostrilo {

// A label that shows its text exactly as it stands. Left to itself a label
// takes any text that looks like markup for rich text, so a name such as
// "<b>bold" would lose its tags; every label of the program is made here.
QLabel* plainLabel(const QString& text, QWidget* parent);

} // namespace ostrilo
