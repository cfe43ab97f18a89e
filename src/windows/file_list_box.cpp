/*
 * Lists one folder's files and keeps the process's current directory in step with it. pointAt
 * resolves the text, changes directory and remembers the folder. The names are read only once the
 * box has been shown, by showEvent the first time and by pointAt after that.
 */
#include "windows/file_list_box.h"

#include "base/folder_files.h"
#include "base/paths.h"

#include <QDir>

namespace ostrilo {

FileListBox::FileListBox(QWidget* parent) : QListView(parent), folder_(currentFolder()) {
    setModel(&model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        emit fileDoubleClicked();
    });
}

void FileListBox::pointAt(const QString& text) {
    if (text.isEmpty())
        return;
    // Resolved before the directory changes: with /a current, "b" means /a/b, but afterwards it
    // would give /a/b/b.
    const QString target =
        QDir::cleanPath(QDir::isAbsolutePath(text) ? text : joinPath(currentFolder(), text));
    if (sameFolderName(target, folder_))
        return;
    // This comes before folder_ is set, so that an exception leaves the old folder and list
    // together.
    changeDirectory(text);
    folder_ = target;
    if (shown_)
        read();
}

bool FileListBox::isItemSelected(int row) const {
    return selectionModel()->isRowSelected(row, QModelIndex());
}

int FileListBox::selectedCount() const {
    return static_cast<int>(selectionModel()->selectedRows().size());
}

void FileListBox::setItemSelected(int row, bool selected) {
    selectionModel()->select(model_.index(row),
                             selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void FileListBox::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    if (!shown_) {
        shown_ = true;
        read();
    }
}

void FileListBox::read() {
    model_.setStringList(listFolderFiles(folder_));
    clearSelection();
}

} // namespace ostrilo
