// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/history/run_files_model.h"

#include "windows/history/history_texts.h"

namespace ostrilo {

// Shows the files of one run as a flat, read-only table. show() hands in the whole list, and the
// view then asks rowCount() and data() for the cells, whose words come from the shared history
// texts. data() and headerData() both go by the Column enum, so a new column needs a case in each.
// A valid parent has no rows, as table cells have no children.
int RunFilesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(files_.size());
}

int RunFilesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RunFilesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    const JournalFile& file = files_[std::size_t(index.row())];
    switch (index.column()) {
    case FolderColumn:
        return fileFolderText(file);
    case NameColumn:
        return fileNameText(file);
    case WrittenColumn:
        return fileStateText(file);
    case StateColumn:
        return undoneText(file.undone);
    default:
        return {};
    }
}

QVariant RunFilesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case FolderColumn:
        return tr("フォルダ");
    case NameColumn:
        return tr("ファイル名");
    case WrittenColumn:
        return tr("新規/置換/削除");
    case StateColumn:
        return tr("状態");
    default:
        return {};
    }
}

void RunFilesModel::show(std::vector<JournalFile> files) {
    // The swap has to stand between the two calls: views drop their indexes and selection on the
    // reset and read the row count anew.
    beginResetModel();
    files_ = std::move(files);
    endResetModel();
}

} // namespace ostrilo
