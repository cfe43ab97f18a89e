// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/bevel.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <qdrawutil.h>

namespace ostrilo {

Bevel::Bevel(QWidget* surface, const char* name, const QRect& geometry, Shape shape)
    : QObject(surface), surface_(surface), geometry_(geometry), shape_(shape) {
    setObjectName(QLatin1String(name));
    surface->installEventFilter(this);
    surface->update(geometry);
}

bool Bevel::eventFilter(QObject* watched, QEvent* event) {
    // The surface paints nothing of its own over its background, so drawing
    // first leaves the frame beneath its children, as a frame widget built
    // before them would lie.
    if (watched == surface_ && event->type() == QEvent::Paint) {
        QPainter painter(surface_);
        if (shape_ == Shape::Panel)
            qDrawShadePanel(&painter, geometry_, surface_->palette(), true, 1);
        else
            qDrawShadeRect(&painter, geometry_, surface_->palette(), true, 1, 0);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ostrilo
