// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace ostrilo {

using MainWindowFactory = std::function<std::unique_ptr<QWidget>()>;

// Creates the main window, shows it and runs the event loop until it
// closes. A failure while the window is created is shown in the failure box
// and the program ends without a window. Always gives 0.
int runMainWindow(const MainWindowFactory& createMainWindow);

// The application object's name and icon, before any window is made.
void prepareApplication();

// The main window, with one extraction run over `archives` queued to start
// once the event loop runs, so after the window is shown.
std::unique_ptr<QWidget> openMainForm(const QStringList& archives);

// The whole program: --help and --version, answered without a display; the
// application object, its title, the main window and the archives named on
// the command line.
int runApplication(int argc, char** argv);

} // namespace ostrilo
