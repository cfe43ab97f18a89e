// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/readable_line.h"

namespace ostrilo {

ReadableLine::ReadableLine(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setFrame(false);
    setFocusPolicy(Qt::StrongFocus);
    // The window's own face around the text, as a label has it; the text
    // Tab selects still shows where the focus is.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    setPalette(palette);
    setAccessibleName(name);
}

} // namespace ostrilo
