// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QRect>

class QWidget;

namespace ostrilo {

// A sunken frame drawn on its window's own surface, beneath the controls it
// frames. It is a decoration, not a control: being no widget, it never
// appears among the window's controls, so a screen reader never meets it.
class Bevel : public QObject {
public:
    enum class Shape { Panel, Box };

    Bevel(QWidget* surface, const char* name, const QRect& geometry, Shape shape);

    QRect geometry() const { return geometry_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* surface_;
    QRect geometry_;
    Shape shape_;
};

} // namespace ostrilo
