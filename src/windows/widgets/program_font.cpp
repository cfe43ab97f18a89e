// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/program_font.h"

#include <QPalette>
#include <QWidget>

namespace ostrilo {

// Builds the program's font and applies its heading variant. Qt tries the families in the order
// listed, so the later names serve only where the earlier ones are not installed.
QFont programFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(pixelSize);
    return font;
}

void setHeadingFont(QWidget* widget, bool boldItalic) {
    QFont font = programFont(16);
    font.setBold(boldItalic);
    font.setItalic(boldItalic);
    widget->setFont(font);
    // Changes a copy, so the other colours stay. Labels draw with WindowText and push buttons with
    // ButtonText, so setting both lets one function serve either.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    widget->setPalette(palette);
}

} // namespace ostrilo
