// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extraction/installed_listing.h"
#include "history/provenance.h"

#include <QAbstractTableModel>
#include <vector>

namespace ostrilo {

class FileDigests;

// Which files the lists show: of one kind, or no plug-in ("その他"), and
// whose name holds a text, without regard to case.
struct InstalledFilter {
    enum class Kind { All, Snack, Room, Treasure, Guest, Other };
    Kind kind = Kind::All;
    QString name;
    bool admits(const std::optional<PluginKind>& kind, const QStringList& names) const;
};

// The installed files, one row each, with where each came from once its
// bytes are read.
class InstalledFilesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, KindColumn, FolderColumn, SizeColumn, DateColumn, OriginColumn, ColumnCount };

    InstalledFilesModel(const FileDigests& digests, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void show(std::vector<InstalledFile> files, const InstalledFilter& filter);
    // The digests read since: the states are shown again.
    void statesRead();
    const InstalledFile& file(int row) const;
    // Nothing while the file's bytes are still being read.
    std::optional<FileOrigin> origin(int row) const;
    int rowOf(const QString& path) const;

private:
    const FileDigests& digests_;
    std::vector<InstalledFile> files_;
    std::vector<std::size_t> shown_;
};

// What each archive installed, one row per file, grouped by archive.
class ArchiveFilesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ArchiveColumn, NameColumn, FolderColumn, StateColumn, ColumnCount };

    ArchiveFilesModel(const FileDigests& digests, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void show(std::vector<ArchiveInstall> archives, const InstalledFilter& filter);
    void statesRead();
    const ArchiveInstall& archive(int row) const;
    const ArchiveWrite& write(int row) const;
    // Nothing while the file's bytes are still being read.
    std::optional<WriteFate> fate(int row) const;

private:
    const FileDigests& digests_;
    std::vector<ArchiveInstall> archives_;
    std::vector<std::pair<std::size_t, std::size_t>> shown_; // archive, write
};

} // namespace ostrilo
