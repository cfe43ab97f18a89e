// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QPixmap>

namespace ostrilo {

// The program's 32 x 32, 16-colour picture, shown by every window.
QPixmap programPixmap();
QIcon programIcon();

} // namespace ostrilo
