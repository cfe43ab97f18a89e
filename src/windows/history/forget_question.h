// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QWidget;

namespace ostrilo {

// Asks before runs are forgotten, which cannot be taken back: the question
// and a line saying so, in a box whose default answer, for Enter and Esc
// alike, is No. True for Yes.
bool confirmForget(QWidget* parent, const QString& question);

} // namespace ostrilo
