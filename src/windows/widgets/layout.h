// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLatin1String>
#include <QString>

class QWidget;

namespace ostrilo {

// Puts a control where its window's layout table says, under its name.
template <typename Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// What every window of the program shares: its name, caption, the
// program's icon and the layout's 12-pixel face.
void dressWindow(QWidget* window, const char* name, const QString& caption);

} // namespace ostrilo
