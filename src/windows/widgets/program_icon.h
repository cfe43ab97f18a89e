#pragma once

#include <QIcon>
#include <QPixmap>

namespace ostrilo {

// The program's 32 x 32, 16-colour picture, shown by every window.
QPixmap programPixmap();
QIcon programIcon();

} // namespace ostrilo
