// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/main/folder_field_drop.h"

#include "windows/main/dropped_paths.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace ostrilo {

// An event filter, parented to the field, that turns drags over the field or its editor into one
// folder path for setText_. Enter and move events are answered by the same test as the drop, so
// the user sees beforehand whether the folder will be taken.
FolderFieldDrop::FolderFieldDrop(QWidget* field, QWidget* editor, SetText setText)
    : QObject(field), field_(field), setText_(std::move(setText)) {
    for (QWidget* target : {field, editor}) {
        if (!target)
            continue;
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }
}

bool FolderFieldDrop::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    // Drag enter and move events both derive from QDropEvent, so one cast serves all three.
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData()->hasUrls())
        return false;
    // A field that cannot be typed in takes no folder either.
    const QString folder = field_->isEnabled() ? droppedFolder(drop->mimeData()) : QString();
    if (folder.isEmpty())
        drop->ignore();
    else if (acceptAsCopy(drop) && type == QEvent::Drop)
        setText_(folder);
    return true;
}

} // namespace ostrilo
