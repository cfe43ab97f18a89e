// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/menu_keys_first.h"

#include <QAction>
#include <QKeyEvent>

namespace ostrilo {

MenuKeysFirst::MenuKeysFirst(QList<QAction*> actions, QObject* parent)
    : QObject(parent), actions_(std::move(actions)) {}

QAction* MenuKeysFirst::actionFor(QEvent* event) const {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return nullptr;
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (QAction* action : actions_)
        if (action->isEnabled() && action->shortcut() == pressed)
            return action;
    return nullptr;
}

bool MenuKeysFirst::eventFilter(QObject* watched, QEvent* event) {
    QAction* action = actionFor(event);
    if (!action)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Left unaccepted, the override lets the shortcut map fire the action.
        event->ignore();
        return true;
    }
    // The key arrived as a key press after all: the shortcut did not fire.
    action->trigger();
    return true;
}

} // namespace ostrilo
