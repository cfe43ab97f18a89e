#include "windows/main/file_list_box.h"

#include "base/folder_files.h"
#include "base/paths.h"

#include <QDir>
#include <QScrollBar>
#include <QSet>

namespace ostrilo {
namespace {

constexpr int kRefreshDelayMs = 250;

} // namespace

FileListBox::FileListBox(QWidget* parent) : QListView(parent), folder_(currentFolder()) {
    setModel(&model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        emit fileDoubleClicked();
    });
    refreshDelay_.setSingleShot(true);
    refreshDelay_.setInterval(kRefreshDelayMs);
    connect(&refreshDelay_, &QTimer::timeout, this, &FileListBox::refresh);
    // The first change starts the delay and later ones join it, so a stream
    // of arrivals still shows up every few hundred milliseconds.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!refreshDelay_.isActive())
            refreshDelay_.start();
    });
}

void FileListBox::pointAt(const QString& text) {
    if (text.isEmpty())
        return;
    const QString target =
        QDir::cleanPath(QDir::isAbsolutePath(text) ? text : joinPath(currentFolder(), text));
    if (sameFolderName(target, folder_))
        return;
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
    watch(folder_);
    model_.setStringList(listFolderFiles(folder_));
    clearSelection();
}

void FileListBox::watch(const QString& folder) {
    refreshDelay_.stop();
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    // Without a watch (no notifications on this file system, or none left)
    // the list is simply read when it moves, as it always was.
    watcher_.addPath(folder);
}

void FileListBox::refresh() {
    const std::optional<QStringList> names = readFolderFiles(folder_);
    if (names && *names != model_.stringList())
        takeNames(*names);
    emit refreshed();
}

void FileListBox::takeNames(const QStringList& names) {
    // By the names themselves: what the rows show may be a readable form.
    const QStringList old = model_.stringList();
    QSet<QString> selected;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        selected.insert(old[index.row()]);
    const QString current = currentIndex().isValid() ? old[currentIndex().row()] : QString();
    const int scroll = verticalScrollBar()->value();

    model_.setStringList(names);

    // One range per run of neighbours: a large selection stays a few ranges.
    QItemSelection selection;
    for (int row = 0; row < names.size();) {
        if (!selected.contains(names[row])) {
            ++row;
            continue;
        }
        const int first = row;
        while (row < names.size() && selected.contains(names[row]))
            ++row;
        selection.select(model_.index(first), model_.index(row - 1));
    }
    selectionModel()->select(selection, QItemSelectionModel::Select);
    if (const qsizetype row = names.indexOf(current); row >= 0 && !current.isEmpty())
        selectionModel()->setCurrentIndex(model_.index(static_cast<int>(row)), QItemSelectionModel::NoUpdate);
    // Making the old item current again scrolls to it; the user may have
    // scrolled away from it.
    verticalScrollBar()->setValue(scroll);
}

} // namespace ostrilo
