// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/folder_watch.h"
#include "windows/widgets/shown_names_model.h"

#include <QHash>
#include <QListView>
#include <QTimer>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace ostrilo {

// The list's names, with those still being written shown as such.
class FileListModel : public ShownNamesModel {
public:
    using ShownNamesModel::ShownNamesModel;
    QVariant data(const QModelIndex& index, int role) const override;
    // Each name still being written, with the file's last look.
    QHash<QString, struct stat> writing;
};

// The names of the files of one folder, sorted without regard to case, with
// extended multi-selection. Items are the names as they are on the disk;
// the box shows them in their readable form. The folder is read when the box
// is first shown and whenever it moves to another folder; while shown, the
// box follows files added to, removed from or renamed in its folder.
class FileListBox : public QListView {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    // Moves to the folder the text names and makes it the process's current
    // directory. The same folder again does nothing and an empty text is
    // ignored; a text that names no folder raises EInOutError and leaves the
    // box as it was.
    void pointAt(const QString& text);

    QString folder() const { return folder_; }
    QStringList items() const { return model_.stringList(); }
    bool isItemSelected(int row) const;
    int selectedCount() const;
    void setItemSelected(int row, bool selected);

    // Reads the folder again, keeping the selection of the files still there
    // and the rows in view where they are: files that come or go above them
    // do not move them. A folder that can no longer be read leaves the list
    // as it was.
    void refresh();

    // A file of this folder found still being written (a download under
    // way): its row says so until it is whole, then the folder is read
    // again. Whether it still is follows one rule (file_being_written.h),
    // looked at each second, by a timer that runs only while such a file
    // is listed; a file that goes, or a move to another folder, ends it.
    // A path outside the folder is ignored.
    void showWhenWritten(const QString& path);
    // The look the timer takes, for a caller that knows a write ended.
    void lookAtFilesBeingWritten();

signals:
    // A double-click; the clicked file is then the only one selected.
    void fileDoubleClicked();
    // A change in the folder has been looked at, whether or not the list
    // changed with it.
    void refreshed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void read();
    void watch(const QString& folder);
    void takeNames(const QStringList& names);
    // The first row in view whose file is among `names`, with its row there.
    std::optional<std::pair<int, int>> rowInViewStillIn(const QStringList& names) const;

    FileListModel model_;
    QString folder_;
    bool shown_ = false;
    FolderWatch watcher_;
    // Gathers the changes of a busy folder into a few reads a second.
    QTimer refreshDelay_;
    QTimer writingLook_;
};

} // namespace ostrilo
