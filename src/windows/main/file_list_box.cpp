// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/main/file_list_box.h"

#include "base/file_being_written.h"
#include "base/file_descriptor.h"
#include "base/folder_files.h"
#include "base/name_text.h"
#include "base/paths.h"
#include "windows/widgets/current_item_focus.h"

#include <QDir>
#include <QScrollBar>
#include <QSet>
#include <fcntl.h>

namespace ostrilo {
namespace {

constexpr int kRefreshDelayMs = 250;
constexpr int kWritingLookMs = 1000;

} // namespace

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    const QVariant shown = ShownNamesModel::data(index, role);
    if (role != Qt::DisplayRole || writing.isEmpty() ||
        !writing.contains(QStringListModel::data(index, Qt::EditRole).toString()))
        return shown;
    return FileListBox::tr("%1（書き込み中）").arg(shown.toString());
}

FileListBox::FileListBox(QWidget* parent) : QListView(parent), folder_(currentFolder()) {
    setModel(&model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    announceCurrentItemOnFocus(this);
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        emit fileDoubleClicked();
    });
    refreshDelay_.setSingleShot(true);
    refreshDelay_.setInterval(kRefreshDelayMs);
    connect(&refreshDelay_, &QTimer::timeout, this, &FileListBox::refresh);
    writingLook_.setInterval(kWritingLookMs);
    connect(&writingLook_, &QTimer::timeout, this, &FileListBox::lookAtFilesBeingWritten);
    // The first change starts the delay and later ones join it, so a stream
    // of arrivals still shows up every few hundred milliseconds.
    connect(&watcher_, &FolderWatch::changed, this, [this] {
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
    model_.writing.clear();
    writingLook_.stop();
    watch(folder_);
    model_.setStringList(listFolderFiles(folder_));
    clearSelection();
}

void FileListBox::watch(const QString& folder) {
    refreshDelay_.stop();
    // Without a watch (no notifications on this file system, or none left)
    // the list is simply read when it moves, as it always was.
    watcher_.watch(folder);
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
    // At the very top nothing lies above the rows in view: the list stays at
    // its top, and a file that comes first is seen.
    const std::optional<std::pair<int, int>> anchor = scroll > 0 ? rowInViewStillIn(names) : std::nullopt;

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
    // scrolled away from it. The rows in view move with the files above them.
    executeDelayedItemsLayout();
    const int shift = anchor ? anchor->second - anchor->first : 0;
    const int rowStep = verticalScrollMode() == ScrollPerItem ? 1 : sizeHintForRow(0);
    verticalScrollBar()->setValue(scroll + shift * rowStep);
}

std::optional<std::pair<int, int>> FileListBox::rowInViewStillIn(const QStringList& names) const {
    const QStringList old = model_.stringList();
    for (int row = indexAt(QPoint(0, 0)).row();
         row >= 0 && row < old.size() && visualRect(model_.index(row)).top() < viewport()->height(); ++row)
        if (const qsizetype found = names.indexOf(old[row]); found >= 0)
            return std::pair(row, static_cast<int>(found));
    return std::nullopt;
}

void FileListBox::showWhenWritten(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : path.left(slash);
    if (folder.isEmpty() ||
        !sameFolderName(
            QDir::cleanPath(QDir::isAbsolutePath(folder) ? folder : joinPath(currentFolder(), folder)),
            folder_))
        return;
    const QString name = path.mid(slash + 1);
    struct stat look {};
    const FileDescriptor fd(
        ::open(bytesFromText(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0 || ::fstat(fd.get(), &look) != 0 || !S_ISREG(look.st_mode))
        return;
    model_.writing.insert(name, look);
    if (const qsizetype row = model_.stringList().indexOf(name); row >= 0)
        emit model_.dataChanged(model_.index(int(row)), model_.index(int(row)));
    writingLook_.start();
}

void FileListBox::lookAtFilesBeingWritten() {
    bool anyDone = false;
    for (auto it = model_.writing.begin(); it != model_.writing.end();) {
        const FileDescriptor fd(::open(bytesFromText(joinPath(folder_, it.key())).constData(),
                                       O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat look {};
        const bool there = fd.get() >= 0 && ::fstat(fd.get(), &look) == 0 && S_ISREG(look.st_mode);
        if (there && stillBeingWritten(fd.get(), it.value())) {
            it.value() = look;
            ++it;
            continue;
        }
        it = model_.writing.erase(it);
        anyDone = true;
    }
    if (model_.writing.isEmpty())
        writingLook_.stop();
    if (!anyDone)
        return;
    // Listed again as it now stands, under whatever name it now has.
    const QStringList names = model_.stringList();
    if (!names.isEmpty())
        emit model_.dataChanged(model_.index(0), model_.index(int(names.size()) - 1));
    refresh();
}

} // namespace ostrilo
