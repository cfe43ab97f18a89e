// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

namespace ostrilo {

// A text and an OK button centred below it, in a window just large enough
// for both. The text is set in the system's message font and wrapped so
// that no line is wider than half the screen. Enter, Esc and the close box
// close it like the button.
class InfoBox : public QDialog {
    Q_OBJECT
public:
    InfoBox(const QString& caption, const QString& text, QWidget* parent = nullptr);
};

} // namespace ostrilo
