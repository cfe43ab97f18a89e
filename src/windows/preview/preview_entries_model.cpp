// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/preview/preview_entries_model.h"

#include "base/name_text.h"
#include "extraction/extracted_entry.h"
#include "history/journal.h"
#include "windows/preview/preview_texts.h"

#include <QElapsedTimer>
#include <algorithm>

namespace ostrilo {
namespace {

// Shows the entries of one archive as a table and fills in what extracting each would do while the
// table is already in use. startWorkingOut gives a copy of the entries to a worker thread, which
// runs workThrough and posts finished batches back as queued calls to takeEffects. That method
// writes them into preview_.entries, from which data() words each cell when a view asks for it.
// stop_ tells the worker to end early, and both a new start and the destructor join the worker
// before going on.
QString effectText(const PreviewEntry& entry) {
    if (!entry.effectsKnown)
        return PreviewEntriesModel::tr("調べています…");
    if (!entry.problem.isEmpty())
        return entry.problem;
    if (!entry.target)
        return {};
    QString text = changeText(entry.target->change);
    if (entry.storeCopy)
        text += PreviewEntriesModel::tr("（複製：%1）").arg(changeText(entry.storeCopy->change));
    else if (!entry.copyProblem.isEmpty())
        text += PreviewEntriesModel::tr("（%1）").arg(entry.copyProblem);
    return text;
}

// A write that makes a new file has no earlier writer, so it adds no part; when both writes are
// new, the joined text is empty.
QString writersText(const PreviewEntry& entry) {
    QStringList parts;
    if (entry.target && entry.target->change != WriteEffect::Change::New)
        parts.append(writerText(*entry.target));
    if (entry.storeCopy && entry.storeCopy->change != WriteEffect::Change::New)
        parts.append(PreviewEntriesModel::tr("複製：%1").arg(writerText(*entry.storeCopy)));
    return parts.join(PreviewEntriesModel::tr("、"));
}

} // namespace

PreviewEntriesModel::PreviewEntriesModel(ArchivePreview preview, PreviewFolders folders, QObject* parent)
    : QAbstractTableModel(parent), preview_(std::move(preview)), folders_(std::move(folders)) {}

// The worker uses this object's members, and destroying a joinable std::thread ends the program,
// so it must be joined before the members go.
PreviewEntriesModel::~PreviewEntriesModel() {
    stopWorkingOut();
}

void PreviewEntriesModel::startWorkingOut(std::shared_ptr<const ArchiverLibrary> library,
                                          const Journal* journal) {
    // Assigning to a joinable std::thread would also end the program. stop_ may be cleared only
    // after the join, or the earlier worker could miss its stop.
    stopWorkingOut();
    stop_ = false;
    finished_ = false;
    // The journal is asked while these arguments are built, in the calling thread; the worker gets
    // the answers and not the pointer. A null journal counts as not writable.
    worker_ = std::thread(&PreviewEntriesModel::workThrough, this, std::move(library),
                          journal && journal->writable(), writersFor(journal, folders_), preview_.entries);
}

// Blocks until the worker returns. Without a worker, or when called twice, it only sets the flag.
void PreviewEntriesModel::stopWorkingOut() {
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
}

// On the worker's thread: only its own copy of the entries and the library.
void PreviewEntriesModel::workThrough(std::shared_ptr<const ArchiverLibrary> library, bool recorded,
                                      JournalWriters writers, std::vector<PreviewEntry> entries) {
    QElapsedTimer clock;
    clock.start();
    std::size_t first = 0;
    // Moves the entries from `first` up to, not including, `end` out of the worker's copy, which
    // must not use them again. Called with 512 and then 1000, it sends rows 0 to 511 and then 512
    // to 999.
    const auto hand = [&](std::size_t end) {
        std::vector<PreviewEntry> done(std::make_move_iterator(entries.begin() + qsizetype(first)),
                                       std::make_move_iterator(entries.begin() + qsizetype(end)));
        // Having `this` as context runs the call in the model's thread, and Qt drops calls still
        // waiting when the model is destroyed. The inner lambda copies `first` before the next
        // line moves it on.
        QMetaObject::invokeMethod(
            this, [this, first, done = std::move(done)] { takeEffects(first, done); }, Qt::QueuedConnection);
        first = end;
        clock.restart();
    };
    PreviewPass pass(previewCacheFolder(), recorded, std::move(writers));
    // The test against entries.size() sends the last batch however small or early it is; without
    // it the final rows would stay unfilled and workedOut() would not come.
    previewAllEffects(preview_, entries, folders_, *library, pass, &stop_, [&](std::size_t end) {
        // Batches a window can take in one go without a pause to be seen.
        if (clock.elapsed() >= 50 || end - first >= 512 || end == entries.size())
            hand(end);
    });
}

// Rows are overwritten in place, never added or removed, so the worker's positions still fit and
// no model reset is needed.
void PreviewEntriesModel::takeEffects(std::size_t first, const std::vector<PreviewEntry>& done) {
    std::copy(done.begin(), done.end(), preview_.entries.begin() + qsizetype(first));
    // The last index is inclusive: `first` 512 with 488 entries gives rows 512 to 999. An empty
    // batch would end before it starts, so it is not announced.
    if (!done.empty())
        emit dataChanged(index(int(first), EffectColumn), index(int(first + done.size() - 1), WriterColumn));
    // Queued calls arrive in the order they were posted, so the batch that reaches the end is the
    // last one.
    if (first + done.size() == preview_.entries.size()) {
        finished_ = true;
        emit workedOut();
    }
}

// A valid parent is a cell, and cells of a table have no children.
int PreviewEntriesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(preview_.entries.size());
}

int PreviewEntriesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PreviewEntriesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PreviewEntry& item = entry(index.row());
    if (role == Qt::TextAlignmentRole && index.column() == SizeColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Asks this same method for the display text, so the wording is chosen in one place; that
    // second call passes this branch by.
    if (role == Qt::AccessibleTextRole) {
        // A screen reader says an empty cell is empty rather than nothing.
        const QString text = data(index, Qt::DisplayRole).toString();
        return text.isEmpty() ? tr("なし") : text;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return displayText(QString::fromStdString(item.name));
    case SizeColumn:
        return sizeText(item);
    case ModifiedColumn:
        return item.modified.isValid() ? item.modified.toString(QStringLiteral("yyyy/MM/dd HH:mm"))
                                       : QString();
    case KindColumn:
        return item.kind ? kindText(*item.kind) : tr("対象外");
    case FolderColumn:
        return item.kind ? kindFolderText(*item.kind) : QString();
    // An entry without a kind stays empty here, so it never shows the text for work still under
    // way.
    case EffectColumn:
        return item.kind ? effectText(item) : QString();
    case WriterColumn:
        return writersText(item);
    default:
        return {};
    }
}

QVariant PreviewEntriesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return tr("名前");
    case SizeColumn:
        return tr("サイズ");
    case ModifiedColumn:
        return tr("日時");
    case KindColumn:
        return tr("種類");
    case FolderColumn:
        return tr("解凍先");
    case EffectColumn:
        return tr("解凍すると");
    case WriterColumn:
        return tr("今あるファイル");
    default:
        return {};
    }
}

} // namespace ostrilo
