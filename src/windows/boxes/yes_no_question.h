// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMessageBox>
#include <QString>

namespace ostrilo {

// A question whose Yes cannot be taken back (a forget, a replacement without
// a history): No is the default, so that Enter or Esc in a hurry loses
// nothing. The text is plain, whatever names it quotes.
bool askYesNo(QWidget* parent, QMessageBox::Icon icon, const QString& text);

} // namespace ostrilo
