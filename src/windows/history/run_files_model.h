// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "history/journal.h"

#include <QAbstractTableModel>
#include <vector>

namespace ostrilo {

// The files one run wrote, in the order it wrote them.
class RunFilesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { FolderColumn, NameColumn, WrittenColumn, StateColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void show(std::vector<JournalFile> files);

private:
    std::vector<JournalFile> files_;
};

} // namespace ostrilo
