// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QAction;

namespace ostrilo {

// Edit fields claim Ctrl+A and Ctrl+X for themselves. Installed on such a
// field, this hands the menu's shortcut keys to the menu first.
class MenuKeysFirst : public QObject {
public:
    MenuKeysFirst(QList<QAction*> actions, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* actionFor(QEvent* event) const;

    QList<QAction*> actions_;
};

} // namespace ostrilo
