// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "history/journal.h"
#include "history/journal_contract.h"
#include "history/journal_impl.h"

#include <QSet>
#include <set>

namespace ostrilo {
namespace {

void bindBefore(SqliteStatement& statement, int first, const WriteRecord& record) {
    statement.bindText(first, record.beforeDigest());
    if (record.before)
        statement.bind(first + 1, qint64(record.before->mode))
            .bind(first + 2, qint64(record.before->owner))
            .bind(first + 3, qint64(record.before->group));
}

// The newest finished write of the file before the record.
std::optional<qint64> previousWrite(const SqliteDatabase& db, const WriteRecord& record) {
    SqliteStatement query = db.prepare(journalSql("SELECT id FROM writes WHERE destination = ? AND id < ? "
                                                  "AND state = $done ORDER BY id DESC LIMIT 1"));
    query.bind(1, record.destination).bind(2, record.id);
    if (!query.step())
        return std::nullopt;
    return query.integer(0);
}

// Takes one record out of the history without losing what the live runs of
// its file can still give back; the caller holds its destination. Gives the
// kept bytes that may no longer be needed, and the run reopened, if any.
std::vector<std::optional<QString>> forgetRecord(Journal::Impl& d, const WriteRecord& record,
                                                 std::optional<qint64>& reopenedRun) {
    std::vector<std::optional<QString>> released{record.beforeDigest()};
    SqliteTransaction transaction(*d.db);
    if (record.state == WriteState::Done) {
        std::vector<std::pair<qint64, qint64>> waiting; // id, run
        SqliteStatement owed =
            d.db->prepare("SELECT id, run FROM writes WHERE deferred_to = ? ORDER BY id DESC");
        owed.bind(1, record.id);
        while (owed.step())
            waiting.emplace_back(owed.integer(0), owed.integer(1));
        if (!waiting.empty()) {
            // Undos wait on this write to give back what stood before them:
            // the next write of the file carries that on, or, with none, or
            // with a change by something else between (which that write
            // gives back, and which stays), the newest of those undone
            // writes stands again in this one's place.
            const std::optional<Journal::Impl::NextWrite> next = d.nextWrite(record);
            if (next && next->carries) {
                d.handBeforeOn(record, next->id);
                released.push_back(next->before);
            } else {
                const qint64 revived = waiting.front().first;
                SqliteStatement stand =
                    d.db->prepare(journalSql("UPDATE writes SET state = $done, after = ?, before = ?, "
                                             "before_mode = ?, before_owner = ?, before_group = ?, "
                                             "deferred_to = NULL WHERE id = ?"));
                stand.bindText(1, record.after);
                bindBefore(stand, 2, record);
                stand.bind(6, revived).run();
                d.db->prepare("UPDATE writes SET deferred_to = ? WHERE deferred_to = ? AND id != ?")
                    .bind(1, revived)
                    .bind(2, record.id)
                    .bind(3, revived)
                    .run();
                reopenedRun = waiting.front().second;
            }
        } else if (const std::optional<qint64> previous = previousWrite(*d.db, record)) {
            // Its change joins the earlier run of the same file, whose undo
            // then gives back what stood before both.
            d.db->prepare("UPDATE writes SET after = ? WHERE id = ?")
                .bindText(1, record.after)
                .bind(2, *previous)
                .run();
        }
    }
    d.db->prepare("DELETE FROM writes WHERE id = ?").bind(1, record.id).run();
    transaction.commit();
    return released;
}

std::vector<qint64> runsWhere(const SqliteDatabase& db, const char* where, qint64 value) {
    std::vector<qint64> runs;
    SqliteStatement query =
        db.prepare((QByteArray("SELECT number FROM runs WHERE ") + where + " ORDER BY number").constData());
    query.bind(1, value);
    while (query.step())
        runs.push_back(query.integer(0));
    return runs;
}

bool runExists(const SqliteDatabase& db, qint64 run) {
    SqliteStatement query = db.prepare("SELECT 1 FROM runs WHERE number = ?");
    query.bind(1, run);
    return query.step();
}

qint64 forget(Journal::Impl& d, const char* where, qint64 value, std::vector<qint64>& reopened) {
    reopened.clear();
    if (d.readOnly)
        throw Exception(journalFailureText());
    try {
        d.ensureWhole();
        const std::vector<qint64> runs = runsWhere(*d.db, where, value);
        std::vector<std::pair<qint64, QByteArray>> writes;
        for (const qint64 run : runs) {
            SqliteStatement query =
                d.db->prepare("SELECT id, destination FROM writes WHERE run = ? ORDER BY id");
            query.bind(1, run);
            while (query.step())
                writes.emplace_back(query.integer(0), query.bytes(1));
        }
        std::sort(writes.begin(), writes.end());
        // Every file first, in one order, so that a file another copy holds
        // too long leaves the forget undone as a whole rather than a run half
        // forgotten; holding several at once waits on nobody who waits on us,
        // since every other holder takes one file at a time.
        std::set<QByteArray> destinations;
        for (const auto& [id, destination] : writes)
            destinations.insert(destination);
        std::vector<std::unique_ptr<LockHold>> holds;
        for (const QByteArray& destination : destinations) {
            holds.push_back(std::make_unique<LockHold>(d.locks, destinationKey(destination)));
            const LockHold& hold = *holds.back();
            if (!hold.held() || !d.settleAbandoned(destination))
                throw Exception(hold.held() || hold.busy() ? busyText() : journalFailureText());
        }
        QSet<qint64> reopenedRuns;
        for (const auto& [id, destination] : writes) {
            const std::optional<WriteRecord> record = d.record(id);
            if (!record || record->state == WriteState::Pending || record->state == WriteState::Undoing)
                continue;
            std::optional<qint64> reopenedRun;
            for (const std::optional<QString>& digest : forgetRecord(d, *record, reopenedRun))
                d.releaseUnneeded(digest);
            if (reopenedRun)
                reopenedRuns.insert(*reopenedRun);
        }
        qint64 forgotten = 0;
        {
            SqliteTransaction transaction(*d.db);
            for (const qint64 run : runs) {
                SqliteStatement left = d.db->prepare("SELECT 1 FROM writes WHERE run = ? LIMIT 1");
                left.bind(1, run);
                if (left.step())
                    continue;
                d.db->prepare("DELETE FROM runs WHERE number = ?").bind(1, run).run();
                ++forgotten;
            }
            transaction.commit();
        }
        for (const qint64 run : reopenedRuns)
            if (runExists(*d.db, run))
                reopened.push_back(run);
        std::sort(reopened.begin(), reopened.end());
        // The room of the deleted rows goes back to the file system.
        d.db->prepare("PRAGMA incremental_vacuum").run();
        d.db->prepare("PRAGMA wal_checkpoint(TRUNCATE)").run();
        return forgotten;
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
}

} // namespace

qint64 Journal::forgetRun(qint64 runNumber) {
    return forget(*d_, "number = ?", runNumber, reopened_);
}

qint64 Journal::forgetBefore(const QDateTime& when) {
    return forget(*d_, "started < ?", when.toMSecsSinceEpoch(), reopened_);
}

std::vector<qint64> Journal::runsReopened() const {
    return reopened_;
}

} // namespace ostrilo
