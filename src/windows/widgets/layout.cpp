// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/layout.h"

#include "windows/widgets/program_font.h"
#include "windows/widgets/program_icon.h"

#include <QWidget>

namespace ostrilo {

// Gives a window its shared look in one call; child widgets that set no font of their own inherit
// the one set here.
void dressWindow(QWidget* window, const char* name, const QString& caption) {
    window->setObjectName(QLatin1String(name));
    window->setWindowTitle(caption);
    window->setWindowIcon(programIcon());
    window->setFont(programFont());
}

} // namespace ostrilo
