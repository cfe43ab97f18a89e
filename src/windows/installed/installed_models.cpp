// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/installed/installed_models.h"

#include "base/name_text.h"
#include "windows/history/history_texts.h"
#include "windows/installed/file_digests.h"
#include "windows/installed/installed_texts.h"

#include <QLocale>

namespace ostrilo {
namespace {

// Takes the part after the last slash, skipping empty parts: "/a/b/" gives "b", and a path without
// a slash comes back whole.
QString lastComponent(const QString& path) {
    return path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
}

// Maps a file's plug-in kind to the filter's kinds. A file without a kind counts as Other, so the
// result is always set; Guest leaves the switch for the return at the end.
std::optional<InstalledFilter::Kind> filterKind(const std::optional<PluginKind>& kind) {
    if (!kind)
        return InstalledFilter::Kind::Other;
    switch (*kind) {
    case PluginKind::Snack:
        return InstalledFilter::Kind::Snack;
    case PluginKind::Room:
        return InstalledFilter::Kind::Room;
    case PluginKind::Treasure:
        return InstalledFilter::Kind::Treasure;
    case PluginKind::Guest:
        break;
    }
    return InstalledFilter::Kind::Guest;
}

} // namespace

// The kind is tested first, then the name, which needs to be found in just one of the names given.
// With kind Snack and name "dog", a Room file fails at once, whatever it is called.
bool InstalledFilter::admits(const std::optional<PluginKind>& fileKind, const QStringList& names) const {
    if (kind != Kind::All && filterKind(fileKind) != kind)
        return false;
    if (name.isEmpty())
        return true;
    // The names are compared in their displayed form, so the typed text is matched against what
    // the user sees in the list.
    for (const QString& shown : names)
        if (displayText(shown).contains(name, Qt::CaseInsensitive))
            return true;
    return false;
}

InstalledFilesModel::InstalledFilesModel(const FileDigests& digests, QObject* parent)
    : QAbstractTableModel(parent), digests_(digests) {}

int InstalledFilesModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so a valid parent has no rows under it. The count is of the rows that
    // passed the filter, not of files_.
    return parent.isValid() ? 0 : int(shown_.size());
}

int InstalledFilesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The row must be below rowCount(), as nothing is checked here. The reference lasts only until the
// next show(), which replaces files_.
const InstalledFile& InstalledFilesModel::file(int row) const {
    return files_[shown_[std::size_t(row)]];
}

// Judges the file by comparing the digest of its present bytes with the chain of writes to its
// path. The result is empty for bytes not read yet and also for bytes that could not be read;
// data() tells these apart by asking digests_ again.
std::optional<FileOrigin> InstalledFilesModel::origin(int row) const {
    const InstalledFile& shown = file(row);
    // A file no run wrote needs no reading to be told.
    if (shown.chain.empty())
        return FileOrigin{};
    const BytesNow now = digests_.at(shown.path);
    if (now.kind != BytesNow::Kind::File)
        return std::nullopt;
    return originOf(shown.chain, now.digest);
}

// Searches only the filtered rows, so -1 means the path is either not listed or hidden by the
// filter.
int InstalledFilesModel::rowOf(const QString& path) const {
    for (std::size_t row = 0; row < shown_.size(); ++row)
        if (files_[shown_[row]].path == path)
            return int(row);
    return -1;
}

QVariant InstalledFilesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    const InstalledFile& shown = file(index.row());
    switch (index.column()) {
    case NameColumn:
        return displayText(shown.name);
    case KindColumn:
        return installedKindText(shown.kind);
    case FolderColumn:
        return installedFolderText(shown);
    case SizeColumn:
        return QLocale().toString(shown.size);
    case DateColumn:
        return runTimeText(shown.modified.toLocalTime());
    case OriginColumn: {
        if (const std::optional<FileOrigin> found = origin(index.row()))
            return originText(*found);
        // No origin was found: Unknown means the digest is still to come, while any other kind is
        // shown as unreadable.
        return digests_.at(shown.path).kind == BytesNow::Kind::Unknown ? checkingText() : unreadableText();
    }
    default:
        return {};
    }
}

QVariant InstalledFilesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers and other roles are left to Qt's default, which numbers the rows from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return tr("ファイル名");
    case KindColumn:
        return tr("種別");
    case FolderColumn:
        return tr("フォルダ");
    case SizeColumn:
        return tr("大きさ");
    case DateColumn:
        return tr("更新日時");
    case OriginColumn:
        return tr("出どころ");
    default:
        return {};
    }
}

// Keeps all the files and lists in shown_ the positions of those admitted: kinds Snack, Room,
// Snack under a Snack filter give {0, 2}, so row 1 is files_[2]. Both vectors change between the
// begin and end of the reset, because old positions mean nothing in the new files_. A reset drops
// the views' selection, so a caller that wants it back must find the row again, as with rowOf().
void InstalledFilesModel::show(std::vector<InstalledFile> files, const InstalledFilter& filter) {
    beginResetModel();
    files_ = std::move(files);
    shown_.clear();
    for (std::size_t i = 0; i < files_.size(); ++i)
        if (filter.admits(files_[i].kind, {files_[i].name}))
            shown_.push_back(i);
    endResetModel();
}

// Only the origin column depends on the digests, so only its cells are announced and the selection
// stays. With no rows, the last row would be -1 and the range invalid.
void InstalledFilesModel::statesRead() {
    if (!shown_.empty())
        emit dataChanged(index(0, OriginColumn), index(rowCount() - 1, OriginColumn), {Qt::DisplayRole});
}

ArchiveFilesModel::ArchiveFilesModel(const FileDigests& digests, QObject* parent)
    : QAbstractTableModel(parent), digests_(digests) {}

int ArchiveFilesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown_.size());
}

int ArchiveFilesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

const ArchiveInstall& ArchiveFilesModel::archive(int row) const {
    return archives_[shown_[std::size_t(row)].first];
}

// Each row is a pair of positions: (1, 0) is the first write of the second archive. The row must
// be below rowCount().
const ArchiveWrite& ArchiveFilesModel::write(int row) const {
    const auto& [archive, write] = shown_[std::size_t(row)];
    return archives_[archive].writes[write];
}

std::optional<WriteFate> ArchiveFilesModel::fate(int row) const {
    const ArchiveWrite& shown = write(row);
    const BytesNow now = digests_.at(shown.write().destination);
    // Only these two kinds stop here. Unlike in InstalledFilesModel::origin(), a state other than
    // File still goes on to fateOf(), so a write can be judged when there is no file to digest.
    if (now.kind == BytesNow::Kind::Unknown || now.kind == BytesNow::Kind::Unreadable)
        return std::nullopt;
    return fateOf(shown.chain, shown.index, now.digestOrAbsent());
}

QVariant ArchiveFilesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    const LiveWrite& shown = write(index.row()).write();
    switch (index.column()) {
    case ArchiveColumn:
        return displayText(lastComponent(shown.archive));
    case NameColumn:
        return displayText(lastComponent(shown.destination));
    // A store copy shows the folder that holds it: "/x/store/cake" is cut to "/x/store" and then
    // to "store". Other files show their kind folder.
    case FolderColumn:
        return displayText(shown.storeCopy ? lastComponent(shown.destination.section(QLatin1Char('/'), 0, -2))
                                           : shown.kindFolder);
    case StateColumn: {
        if (const std::optional<WriteFate> found = fate(index.row()))
            return fateText(*found);
        return checkingText();
    }
    default:
        return {};
    }
}

QVariant ArchiveFilesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ArchiveColumn:
        return tr("アーカイブ");
    case NameColumn:
        return tr("ファイル名");
    case FolderColumn:
        return tr("フォルダ");
    case StateColumn:
        return tr("いまの状態");
    default:
        return {};
    }
}

// Walks the archives in order and their writes within them, which keeps each archive's rows
// together: archives with two writes and one give (0, 0), (0, 1), (1, 0). An archive with no
// admitted write gets no row.
void ArchiveFilesModel::show(std::vector<ArchiveInstall> archives, const InstalledFilter& filter) {
    beginResetModel();
    archives_ = std::move(archives);
    shown_.clear();
    for (std::size_t a = 0; a < archives_.size(); ++a)
        for (std::size_t w = 0; w < archives_[a].writes.size(); ++w) {
            const LiveWrite& written = archives_[a].writes[w].write();
            // The archive's name is matched as well as the file's, so typing it lists what the
            // archive installed, within the chosen kind.
            if (filter.admits(writtenKind(written),
                              {lastComponent(written.destination), lastComponent(written.archive)}))
                shown_.emplace_back(a, w);
        }
    endResetModel();
}

void ArchiveFilesModel::statesRead() {
    if (!shown_.empty())
        emit dataChanged(index(0, StateColumn), index(rowCount() - 1, StateColumn), {Qt::DisplayRole});
}

} // namespace ostrilo
