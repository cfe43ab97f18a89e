// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "base/file_placement.h"
#include "base/name_text.h"
#include "history/file_state.h"
#include "history/journal.h"
#include "history/journal_impl.h"

#include <QCoreApplication>
#include <unistd.h>

namespace ostrilo {
namespace {

using Outcome = UndoStep::Outcome;

struct WriteRecord {
    qint64 id = 0;
    QByteArray destination;
    std::optional<QString> before;
    std::optional<QString> after;
    WriteState state = WriteState::Pending;
};

void markUndone(SqliteDatabase& db, qint64 id) {
    db.prepare("UPDATE writes SET state = 2 WHERE id = ?").bind(1, id).run();
}

// Puts back what stood at the destination before the write: the kept bytes,
// or no file at all.
int putBack(const KeptFiles& kept, const WriteRecord& record) {
    if (record.before)
        return kept.restore(*record.before, record.destination);
    if (::unlink(record.destination.constData()) != 0 && errno != ENOENT)
        return errno;
    return syncFolder(folderOfPath(record.destination));
}

// Takes one write back; each change of the records is one transaction, made
// after the file is as it says, so that a step cut short is done again.
UndoStep undoWrite(Journal::Impl& d, const WriteRecord& record) {
    UndoStep step;
    step.destination = textFromBytes(record.destination);
    if (record.state == WriteState::Undone) {
        step.outcome = Outcome::AlreadyUndone;
        return step;
    }
    if (record.state == WriteState::Pending) {
        step.outcome = Outcome::Failed;
        step.reason = QCoreApplication::translate("Journal", "書き込みの途中です");
        return step;
    }
    // A later write of the same file holds it now: that write takes over
    // what stood before this one, so undoing it gives that back.
    SqliteStatement later = d.db->prepare(
        "SELECT id, before FROM writes WHERE destination = ? AND id > ? AND state = 1 ORDER BY id LIMIT 1");
    later.bind(1, record.destination).bind(2, record.id);
    if (later.step()) {
        const qint64 laterId = later.integer(0);
        const std::optional<QString> laterBefore = later.text(1);
        {
            SqliteTransaction transaction(*d.db);
            d.db->prepare("UPDATE writes SET before = ? WHERE id = ?")
                .bindText(1, record.before)
                .bind(2, laterId)
                .run();
            markUndone(*d.db, record.id);
            transaction.commit();
        }
        d.releaseUnneeded(laterBefore);
        step.outcome = Outcome::KeptByLater;
        return step;
    }
    const FileState now = fileStateAt(record.destination);
    if (now.kind == FileState::Kind::Other && now.error != 0) {
        step.outcome = Outcome::Failed;
        step.reason = fileErrorText(now.error);
        return step;
    }
    const bool alreadyBack = now.is(record.before);
    if (!alreadyBack && !now.is(record.after)) {
        step.outcome = Outcome::LeftChanged;
        return step;
    }
    if (!alreadyBack) {
        if (const int error = putBack(d.kept, record)) {
            step.outcome = Outcome::Failed;
            step.reason = fileErrorText(error);
            return step;
        }
    }
    {
        SqliteTransaction transaction(*d.db);
        markUndone(*d.db, record.id);
        transaction.commit();
    }
    d.releaseUnneeded(record.before);
    step.outcome = record.before ? Outcome::Restored : Outcome::Removed;
    return step;
}

} // namespace

UndoResult Journal::undo(qint64 runNumber) {
    UndoResult result;
    try {
        std::vector<WriteRecord> records;
        SqliteStatement query = d_->db->prepare(
            "SELECT id, destination, before, after, state FROM writes WHERE run = ? ORDER BY id DESC");
        query.bind(1, runNumber);
        while (query.step())
            records.push_back({query.integer(0), query.bytes(1), query.text(2), query.text(3),
                               WriteState(query.integer(4))});
        // Last written first: a file the run wrote twice goes back step by step.
        for (const WriteRecord& record : records) {
            try {
                result.steps.push_back(undoWrite(*d_, record));
            } catch (const SqliteFailure&) {
                result.steps.push_back(
                    {textFromBytes(record.destination), Outcome::Failed, journalFailureText()});
            }
        }
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
    // The steps in the order the run wrote the files, as the history lists them.
    std::reverse(result.steps.begin(), result.steps.end());
    return result;
}

} // namespace ostrilo
