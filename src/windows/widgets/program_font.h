// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

class QWidget;

namespace ostrilo {

// The Japanese proportional Gothic face the layouts were drawn with, or the
// nearest face with the same metrics, at a height in pixels.
QFont programFont(int pixelSize = 12);

// The 16-pixel headings and buttons are drawn in black.
void setHeadingFont(QWidget* widget, bool boldItalic = false);

} // namespace ostrilo
