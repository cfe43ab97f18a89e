// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSize>

namespace ostrilo {

// The size the user last left the preview window at, kept between sessions
// in a file of its own beside the settings (Halgarth/Ostrilo-windows.ini,
// QSettings' INI form), never in the settings file itself. A lost write
// costs only the size: the window opens at its default then.

// The kept size, or an invalid one when none is kept or it cannot be read.
QSize keptPreviewSize();
void keepPreviewSize(const QSize& size);

} // namespace ostrilo
