/*
 * Gives a window its object name, caption and the program's shared icon and font; the name is read
 * as Latin-1.
 */
#include "windows/layout.h"

#include "windows/program_font.h"
#include "windows/program_icon.h"

#include <QWidget>

namespace ostrilo {

void dressWindow(QWidget* window, const char* name, const QString& caption) {
    window->setObjectName(QLatin1String(name));
    window->setWindowTitle(caption);
    window->setWindowIcon(programIcon());
    window->setFont(programFont());
}

} // namespace ostrilo
