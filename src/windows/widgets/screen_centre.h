// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace ostrilo {

// Opens the window, frame and caption bar included, in the middle of the
// available area of the screen that holds its owner (the main window), or
// of its own screen when it has none; a window taller or wider than that
// area opens at its top or left edge instead, its caption bar on the screen.
// Takes effect at the window's first showing only, so a window shown again
// stays where the user left it.
void openCentredOnScreen(QWidget* window);

// Centres the window now, for a window whose size settles only while it is
// being shown.
void centreOnScreen(QWidget* window);

} // namespace ostrilo
