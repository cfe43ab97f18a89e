// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "history/journal.h"

#include <QAbstractTableModel>
#include <vector>

namespace ostrilo {

// The journal's runs, newest first, read a page at a time as the view
// scrolls down to them: a history of thousands of runs shows its first rows
// at once.
class RunListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NumberColumn, WhenColumn, ArchivesColumn, StateColumn, ColumnCount };

    explicit RunListModel(const Journal& journal, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Reads every run not read yet, down to the oldest.
    void fetchAll();

    const JournalRun& run(int row) const { return runs_[std::size_t(row)]; }
    // The row that shows the run, or -1 while it is not read (or forgotten).
    int rowOf(qint64 runNumber) const;

    // Reads again, from the newest run, at least as many runs as are shown.
    void reload();

private:
    // Reads up to `limit` runs after those read, and adds them.
    void append(qint64 limit);

    const Journal& journal_;
    std::vector<JournalRun> runs_;
    bool more_ = true;
};

} // namespace ostrilo
