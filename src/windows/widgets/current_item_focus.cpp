// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/current_item_focus.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace ostrilo {
namespace {

void announceCurrentItem(QAbstractItemView* list) {
    if (!list->hasFocus() || !list->currentIndex().isValid() || !QAccessible::isActive())
        return;
    QAccessibleInterface* listInterface = QAccessible::queryAccessibleInterface(list);
    QAccessibleTableInterface* table = listInterface ? listInterface->tableInterface() : nullptr;
    if (!table)
        return;
    QAccessibleInterface* item = table->cellAt(list->currentIndex().row(), list->currentIndex().column());
    const int child = item ? listInterface->indexOfChild(item) : -1;
    if (child < 0)
        return;
    QAccessibleEvent event(list, QAccessible::Focus);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

class CurrentItemFocus : public QObject {
public:
    explicit CurrentItemFocus(QAbstractItemView* list) : QObject(list), watched_(list), list_(list) {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The list settles its current item as it takes the focus, after
        // this filter has seen the event, and Qt reports the list itself
        // then: the item follows once both are done.
        // Compared as a plain object: while the list is being destroyed its
        // view part is gone, and the events of its last moments still pass.
        if (event->type() == QEvent::FocusIn && watched == watched_)
            QTimer::singleShot(0, this, [this] {
                if (list_)
                    announceCurrentItem(list_);
            });
        return QObject::eventFilter(watched, event);
    }

private:
    const QObject* watched_;
    QPointer<QAbstractItemView> list_;
};

} // namespace

void announceCurrentItemOnFocus(QAbstractItemView* list) {
    new CurrentItemFocus(list);
}

} // namespace ostrilo
