// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QAction;
class QWidget;

namespace ostrilo {

class TMainForm;

// Gives the main window its command "導入済み(&I)": in the menu bar before
// the history, on Ctrl+I. It opens the installed window on the PostPet and
// store folders the main window shows.
QAction* addInstalledCommand(TMainForm& form);

// The installed window over `parent` (the main window, or the history
// window that offers it too).
void showInstalled(TMainForm& form, QWidget* parent);

} // namespace ostrilo
