// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "base/file_placement.h"
#include "base/name_text.h"
#include "history/file_state.h"
#include "history/journal.h"
#include "history/journal_contract.h"
#include "history/journal_impl.h"

#include <QCoreApplication>
#include <unistd.h>

namespace ostrilo {
namespace {

using Outcome = UndoStep::Outcome;

void setState(SqliteDatabase& db, qint64 id, WriteState state) {
    SqliteTransaction transaction(db);
    db.prepare("UPDATE writes SET state = ? WHERE id = ?").bind(1, qint64(state)).bind(2, id).run();
    transaction.commit();
}

// Puts back what stood at the destination before the write: the kept bytes,
// or no file at all.
int putBack(const KeptFiles& kept, const WriteRecord& record) {
    if (record.before)
        return kept.restore(*record.before, record.destination, undoPartialName(record.id));
    if (::unlink(record.destination.constData()) != 0 && errno != ENOENT)
        return errno;
    return syncFolder(folderOfPath(record.destination));
}

// Takes one write back, holding its destination so that no run or undo of
// another copy comes between the check of the file and the change of it.
// Each change of the records is one transaction around the change of the
// file, so that a step cut short is settled or done again.
UndoStep undoWrite(Journal::Impl& d, const WriteRecord& listed) {
    UndoStep step;
    step.destination = textFromBytes(listed.destination);
    const LockHold hold(d.locks, destinationKey(listed.destination));
    if (!hold.held() || !d.settleAbandoned(listed.destination)) {
        step.reason = hold.held() || hold.busy() ? busyText() : journalFailureText();
        return step;
    }
    // What the list said may have changed while this waited.
    const std::optional<WriteRecord> found = d.record(listed.id);
    if (!found || found->state == WriteState::Undone) {
        step.outcome = Outcome::AlreadyUndone;
        return step;
    }
    const WriteRecord& record = *found;
    if (record.state != WriteState::Done) {
        step.reason = QCoreApplication::translate("Journal", "書き込みの途中です");
        return step;
    }
    // A later write of the same file holds it now: that write takes over
    // what stood before this one, so undoing it gives that back.
    if (const std::optional<Journal::Impl::NextWrite> later = d.nextWrite(record)) {
        // Something else changed the file between the two writes: what the
        // later one would give back is that change, not this write's bytes,
        // so this write cannot hand its before on. Undone the other way
        // round, the later undo gives that change back and this one finds
        // the file changed: either way the change stays and is named.
        if (!later->carries) {
            step.outcome = Outcome::LeftChanged;
            return step;
        }
        {
            SqliteTransaction transaction(*d.db);
            d.handBeforeOn(record, later->id);
            d.db->prepare(journalSql("UPDATE writes SET state = $undone, deferred_to = ? WHERE id = ?"))
                .bind(1, later->id)
                .bind(2, record.id)
                .run();
            transaction.commit();
        }
        d.releaseUnneeded(later->before);
        step.outcome = Outcome::KeptByLater;
        return step;
    }
    const FileState now = fileStateAt(record.destination);
    if (now.kind == FileState::Kind::Other && now.error != 0) {
        step.reason = fileErrorText(now.error);
        return step;
    }
    const bool alreadyBack = now.is(record.beforeDigest());
    if (!alreadyBack && !now.is(record.after)) {
        step.outcome = Outcome::LeftChanged;
        return step;
    }
    if (!alreadyBack) {
        {
            // The undo is this process's now: its partial file and its
            // record are settled only once it is gone.
            SqliteTransaction transaction(*d.db);
            d.db->prepare(journalSql("UPDATE writes SET state = $undoing, writer_pid = ? WHERE id = ?"))
                .bind(1, qint64(::getpid()))
                .bind(2, record.id)
                .run();
            transaction.commit();
        }
        if (const int error = putBack(d.kept, record)) {
            setState(*d.db, record.id, WriteState::Done);
            step.reason = fileErrorText(error);
            return step;
        }
    }
    {
        SqliteTransaction transaction(*d.db);
        d.db->prepare(journalSql("UPDATE writes SET state = $undone WHERE id = ?")).bind(1, record.id).run();
        // Undos that waited on this write are done with it.
        d.db->prepare("UPDATE writes SET deferred_to = NULL WHERE deferred_to = ?").bind(1, record.id).run();
        transaction.commit();
    }
    d.releaseUnneeded(record.beforeDigest());
    step.outcome = record.before ? Outcome::Restored : Outcome::Removed;
    return step;
}

} // namespace

bool UndoResult::complete() const {
    for (const UndoStep& step : steps)
        if (step.outcome == UndoStep::Outcome::LeftChanged || step.outcome == UndoStep::Outcome::Failed)
            return false;
    return true;
}

UndoResult Journal::undo(qint64 runNumber) {
    if (d_->readOnly)
        throw Exception(journalFailureText());
    UndoResult result;
    try {
        d_->ensureWhole();
        std::vector<WriteRecord> records;
        SqliteStatement query =
            d_->db->prepare("SELECT id, destination FROM writes WHERE run = ? ORDER BY id DESC");
        query.bind(1, runNumber);
        while (query.step()) {
            WriteRecord record;
            record.id = query.integer(0);
            record.destination = query.bytes(1);
            records.push_back(std::move(record));
        }
        if (records.empty())
            throw Exception(
                QCoreApplication::translate("Journal", "履歴に %1 番の解凍はありません").arg(runNumber));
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
