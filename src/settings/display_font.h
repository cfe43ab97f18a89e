// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace ostrilo {

// A face name as the window system takes it: the first 31 bytes, counted as
// code page 932 counts them (one byte for ASCII and half-width katakana, two
// for every other character), never cutting a character in two.
QString faceNameForControls(const QString& face);

// The face the font dialog opens on in a new run: the layout's face where it
// is installed, otherwise the first of its stand-ins that is.
QString defaultDialogFace();

} // namespace ostrilo
