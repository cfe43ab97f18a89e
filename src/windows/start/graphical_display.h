// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace ostrilo {

// Qt opens the display while the application object is made, and without
// one it ends the program with a page about its plug-ins and an abort. When
// the platform Qt would use is X11 and no display is named, this says in one
// line that the program needs a graphical display and gives false. Otherwise
// it gives true, and a display that is named but cannot be opened ends the
// program the same way, with status 1, once Qt has said why.
bool expectGraphicalDisplay(int argc, char** argv);

// False when the platform Qt would use is X11 and no display is named.
bool graphicalDisplayNamed(int argc, char** argv);

} // namespace ostrilo
