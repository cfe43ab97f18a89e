// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/history/run_list_model.h"

#include "windows/boxes/event_guard.h"
#include "windows/history/history_texts.h"

namespace ostrilo {
namespace {

// A few screens of rows: enough to scroll a while, little to read.
constexpr qint64 kPage = 100;

} // namespace

RunListModel::RunListModel(const Journal& journal, QObject* parent)
    : QAbstractTableModel(parent), journal_(journal) {
    // The first page is read here without a reset signal, as no view is attached yet. A full page
    // only means that more runs may follow: with exactly 100 runs more_ stays true until the next
    // fetch comes back empty.
    runs_ = journal_.runs(0, kPage);
    more_ = qint64(runs_.size()) == kPage;
}

int RunListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(runs_.size());
}

int RunListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RunListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const JournalRun& shown = run(index.row());
    if (role == Qt::TextAlignmentRole && index.column() == NumberColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NumberColumn:
        return QString::number(shown.number);
    case WhenColumn:
        return runTimeText(shown.when);
    case ArchivesColumn:
        return runArchivesText(shown);
    case StateColumn:
        return undoneText(shown.undone);
    default:
        return {};
    }
}

QVariant RunListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NumberColumn:
        return tr("番号");
    case WhenColumn:
        return tr("日時");
    case ArchivesColumn:
        return tr("書庫");
    case StateColumn:
        return tr("状態");
    default:
        return {};
    }
}

bool RunListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && more_;
}

void RunListModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !more_)
        return;
    // The view asks from inside its own event handling.
    runGuarded([this] { append(kPage); });
}

void RunListModel::fetchAll() {
    if (!more_)
        return;
    // The rest is asked for in one go: with 2350 runs and 100 read the limit is 2250. The floor of
    // one page keeps the limit positive when the count is no longer above the rows held.
    runGuarded([this] { append(std::max(journal_.runCount() - qint64(runs_.size()), kPage)); });
}

void RunListModel::append(qint64 limit) {
    // Cleared before the read, so that when runs() throws the view's further requests do nothing
    // until a reload() succeeds.
    more_ = false;
    std::vector<JournalRun> page = journal_.runs(qint64(runs_.size()), limit);
    if (page.empty())
        return;
    more_ = qint64(page.size()) == limit;
    const int first = rowCount();
    // The range includes its last row: 40 runs after 100 are rows 100 to 139. An empty page has
    // returned above, since its last row would come before its first.
    beginInsertRows({}, first, first + int(page.size()) - 1);
    runs_.insert(runs_.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    endInsertRows();
}

int RunListModel::rowOf(qint64 runNumber) const {
    for (std::size_t row = 0; row < runs_.size(); ++row)
        if (runs_[row].number == runNumber)
            return int(row);
    return -1;
}

void RunListModel::reload() {
    // Asking for as many runs as are held keeps the depth the user has scrolled to. The read comes
    // before beginResetModel(), so a throw leaves the old rows in place and no reset half open.
    const qint64 wanted = std::max(qint64(runs_.size()), kPage);
    std::vector<JournalRun> fresh = journal_.runs(0, wanted);
    beginResetModel();
    more_ = qint64(fresh.size()) == wanted;
    runs_ = std::move(fresh);
    endResetModel();
}

} // namespace ostrilo
