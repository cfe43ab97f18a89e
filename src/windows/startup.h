#pragma once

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

// The whole program: the application object, its title, the main window.
int runApplication(int argc, char** argv);

} // namespace ostrilo
