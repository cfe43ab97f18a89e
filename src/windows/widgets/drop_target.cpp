// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/drop_target.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace ostrilo {
namespace {

// Tints a widget during a drag and restores it afterwards. The untinted palette is kept in a
// dynamic property on the widget itself, and its presence doubles as the record that the tint is
// on.
constexpr char kNormalPalette[] = "ostriloPaletteBeforeDrag";

} // namespace

void showDropTarget(QWidget* area, bool taken) {
    const QVariant normal = area->property(kNormalPalette);
    // Repeated calls with the same answer stop here, so a tinted palette is never saved as the
    // normal one.
    if (taken == normal.isValid())
        return;
    if (!taken) {
        area->setPalette(normal.value<QPalette>());
        // An invalid QVariant removes the property, which marks the tint as off.
        area->setProperty(kNormalPalette, QVariant());
        return;
    }
    area->setProperty(kNormalPalette, QVariant::fromValue(area->palette()));
    QPalette tinted = area->palette();
    // A light wash of the selection colour: the names stay readable.
    const QColor base = tinted.color(QPalette::Base);
    const QColor mark = tinted.color(QPalette::Highlight);
    // Three parts base to one part highlight: a channel of 255 against 0 gives 765 / 4 = 191.
    tinted.setColor(QPalette::Base,
                    QColor((base.red() * 3 + mark.red()) / 4, (base.green() * 3 + mark.green()) / 4,
                           (base.blue() * 3 + mark.blue()) / 4));
    area->setPalette(tinted);
}

} // namespace ostrilo
