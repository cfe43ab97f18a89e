// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the main window takes from a drag: archives anywhere but on the folder
// fields, a folder on a folder field.
#include "windows/boxes/event_guard.h"
#include "windows/main/dropped_paths.h"
#include "windows/main/file_list_box.h"
#include "windows/main/folder_field_drop.h"
#include "windows/main/main_form.h"
#include "windows/main/main_form_preview.h"
#include "windows/widgets/drop_target.h"

#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QTimer>

namespace ostrilo {
namespace {

// The tint of the file list goes when the drag leaves the window; the
// window itself has no handler for that.
class DragLeaveWatch : public QObject {
public:
    DragLeaveWatch(QWidget* window, QWidget* area) : QObject(window), area_(area) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::DragLeave)
            showDropTarget(area_, false);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* area_;
};

} // namespace

void TMainForm::acceptDropsOnFolderFields() {
    setAcceptDrops(true);
    new DragLeaveWatch(this, FileList);
    new FolderFieldDrop(PPFolder, PPFolder->lineEdit(),
                        [this](const QString& folder) { PPFolder->setEditText(folder); });
    new FolderFieldDrop(DLFolder, nullptr, [this](const QString& folder) { DLFolder->setText(folder); });
    new FolderFieldDrop(StoreFolder, nullptr,
                        [this](const QString& folder) { StoreFolder->setText(folder); });
}

bool TMainForm::isOverFolderField(const QPoint& position) const {
    for (const QWidget* field : {static_cast<QWidget*>(PPFolder), static_cast<QWidget*>(DLFolder),
                                 static_cast<QWidget*>(StoreFolder)})
        if (field->rect().contains(field->mapFrom(this, position)))
            return true;
    return false;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event) {
    const bool taken = !isOverFolderField(event->position().toPoint()) &&
                       !droppedFiles(event->mimeData()).isEmpty() && acceptAsCopy(event);
    if (!taken)
        event->ignore();
    // Archives go to the list's own run, wherever on the window they fall.
    showDropTarget(FileList, taken);
}

void TMainForm::dropEvent(QDropEvent* event) {
    showDropTarget(FileList, false);
    const QStringList archives =
        isOverFolderField(event->position().toPoint()) ? QStringList() : droppedFiles(event->mimeData());
    if (archives.isEmpty() || !acceptAsCopy(event)) {
        event->ignore();
        return;
    }
    // The run asks its questions after the drop is over, so that the program
    // the files came from is not kept waiting for the answers. With Alt held
    // each archive is shown in the preview first, one after the other.
    if (event->modifiers() & Qt::AltModifier)
        QTimer::singleShot(0, this, guarded([this, archives] {
                               for (const QString& archive : archives)
                                   showPreviewOf(*this, archive);
                           }));
    else
        QTimer::singleShot(0, this, guarded([this, archives] { ExtractFiles(archives); }));
}

} // namespace ostrilo
