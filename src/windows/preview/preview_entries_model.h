// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extraction/archive_preview.h"

#include <QAbstractTableModel>

namespace ostrilo {

// The entries of one previewed archive, a row each. The effects are worked
// out a few rows at a time after the rows are shown, so that a large archive
// shows its first rows at once.
class PreviewEntriesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        NameColumn,
        SizeColumn,
        ModifiedColumn,
        KindColumn,
        FolderColumn,
        EffectColumn,
        WriterColumn,
        ColumnCount
    };

    PreviewEntriesModel(ArchivePreview preview, PreviewFolders folders, QObject* parent = nullptr);

    const ArchivePreview& preview() const { return preview_; }
    const PreviewEntry& entry(int row) const { return preview_.entries[std::size_t(row)]; }

    // Works out effects from the first row not yet done for at most
    // `milliseconds`; false once every row is done.
    bool workOutEffects(const ArchiverLibrary& library, const Journal* journal, int milliseconds);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ArchivePreview preview_;
    PreviewFolders folders_;
    std::size_t nextRow_ = 0;
};

} // namespace ostrilo
