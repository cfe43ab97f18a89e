// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extraction/preview_effects.h"

#include <QAbstractTableModel>
#include <atomic>
#include <memory>
#include <thread>

namespace ostrilo {

// The entries of one previewed archive, a row each. The effects are worked
// out after the rows are shown, on threads of their own (digests of large
// files and reads of large entries take seconds), and filled in a batch at a
// time in the window's thread; who wrote each file is read from the history
// once, in the window's thread, before the work starts.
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
    ~PreviewEntriesModel() override;

    const ArchivePreview& preview() const { return preview_; }
    const PreviewEntry& entry(int row) const { return preview_.entries[std::size_t(row)]; }

    // Starts working the effects out; `journal` may be null, and is read
    // only here.
    void startWorkingOut(std::shared_ptr<const ArchiverLibrary> library, const Journal* journal);
    // Stops the work and waits for the entry under way, which is one call of
    // the library and the digests of its files; the rows left say so.
    void stopWorkingOut();
    bool workingOut() const { return worker_.joinable() && !finished_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ArchivePreview preview_;
    PreviewFolders folders_;
    void takeEffects(std::size_t first, const std::vector<PreviewEntry>& done);
    void workThrough(std::shared_ptr<const ArchiverLibrary> library, bool recorded, JournalWriters writers,
                     std::vector<PreviewEntry> entries);

    std::thread worker_;
    std::atomic<bool> stop_{false};
    bool finished_ = false;

signals:
    // Every row's effects are known.
    void workedOut();
};

} // namespace ostrilo
