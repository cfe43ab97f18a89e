// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "base/name_text.h"
#include "history/file_state.h"
#include "history/journal.h"
#include "history/journal_contract.h"
#include "history/journal_impl.h"

#include <QCoreApplication>
#include <unistd.h>

namespace ostrilo {

// Brackets each change to a file with a record: beginWrite locks the destination, keeps the bytes
// standing there and commits an unfinished record, the caller changes the file, then finishWrite
// or abandonWrite closes the record. Because the record is committed before the change, a process
// that dies in between leaves a row to settle from the disk. The lock waits in heldWrites under
// the write's id, so an id from beginWrite needs one of the two closing calls, or the destination
// stays locked while the journal is open.
qint64 Journal::beginWrite(qint64& run, const PlannedWrite& write) {
    if (d_->readOnly)
        throw Exception(journalFailureText());
    const QByteArray destination = bytesFromText(write.destination);
    // Held until the write is finished or abandoned: no other copy keeps,
    // writes or undoes this file meanwhile.
    auto hold = std::make_unique<LockHold>(d_->locks, destinationKey(destination));
    if (!hold->held()) {
        if (hold->busy())
            throw JournalBusy();
        throw Exception(journalFailureText());
    }
    try {
        d_->ensureWhole();
        if (!d_->settleAbandoned(destination))
            throw JournalBusy();
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
    std::optional<KeptFile> before;
    // Declared out here to outlast the transaction: the kept bytes stay locked from their keeping
    // until a committed record names them, so no release can slip in between.
    std::unique_ptr<LockHold> keptHold;
    const FileState now = fileStateAt(destination);
    if (now.kind == FileState::Kind::Other)
        throw Exception(now.error ? fileErrorText(now.error)
                                  : QCoreApplication::translate("Journal", "ファイルではないものがあります"));
    if (now.kind == FileState::Kind::File) {
        // Comes before the keeping: the next opening looks for kept bytes without a record only if
        // the journal was not marked closed. In the other order a crash could leave bytes that
        // nobody looks for.
        d_->markOpenOnDisk();
        KeptFile kept;
        if (const int error = d_->kept.keep(destination, kept, d_->locks, keptHold))
            throw Exception(fileErrorText(error));
        before = kept;
    }
    try {
        SqliteTransaction transaction(*d_->db);
        SqliteStatement exists = d_->db->prepare("SELECT 1 FROM runs WHERE number = ?");
        exists.bind(1, run);
        // A run whose only file was abandoned has no record left.
        if (!exists.step()) {
            d_->db->prepare("INSERT INTO runs(started) VALUES (?)")
                .bind(1, QDateTime::currentMSecsSinceEpoch())
                .run();
            // Handed back through the reference, so a caller that passes the same variable again,
            // starting from 0, gathers its writes in one run.
            run = d_->db->lastInsertId();
        }
        SqliteStatement insert = d_->db->prepare(
            "INSERT INTO writes(run, archive, entry, kind_folder, destination, store_copy, replaced, before, "
            "after, state, before_mode, before_owner, before_group, writer_pid) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULL, 0, ?, ?, ?, ?)");
        insert.bind(1, run)
            .bind(2, bytesFromText(write.archive))
            .bind(3, bytesFromText(write.entry))
            .bind(4, bytesFromText(write.kindFolder))
            .bind(5, destination)
            .bind(6, qint64(write.storeCopy))
            .bind(7, qint64(before.has_value()))
            .bindText(8, before ? std::optional<QString>(before->digest) : std::nullopt)
            .bind(12, qint64(::getpid()));
        // Parameters left unbound are NULL in SQLite, so a write with no earlier file stores no
        // mode, owner or group.
        if (before)
            insert.bind(9, qint64(before->mode))
                .bind(10, qint64(before->owner))
                .bind(11, qint64(before->group));
        insert.run();
        const qint64 id = d_->db->lastInsertId();
        transaction.commit();
        // Stored only after the commit: until then the hold belongs to this call, and an exception
        // frees the destination.
        d_->heldWrites[id] = std::move(hold);
        return id;
    } catch (const SqliteFailure&) {
        keptHold.reset();
        try {
            d_->releaseUnneeded(before ? std::optional<QString>(before->digest) : std::nullopt);
        } catch (const SqliteFailure&) {
            // The next open sweeps kept bytes no record names.
        }
        throw Exception(journalFailureText());
    }
}

void Journal::finishWrite(qint64 write) {
    // The destination is free again however this ends.
    const std::unique_ptr<LockHold> hold = [&] {
        auto found = d_->heldWrites.find(write);
        if (found == d_->heldWrites.end())
            return std::unique_ptr<LockHold>();
        // Out of the map before anything below can throw, the hold lasts until the function
        // returns, so other copies stay out between the look at the file and the commit.
        auto taken = std::move(found->second);
        d_->heldWrites.erase(found);
        return taken;
    }();
    try {
        SqliteStatement query =
            d_->db->prepare(journalSql("SELECT destination FROM writes WHERE id = ? AND state = $pending"));
        query.bind(1, write);
        if (!query.step())
            return;
        // What is recorded comes from the disk, not from the caller. After a removal there is no
        // file, so after stays NULL and files() reports the file as removed.
        const FileState now = fileStateAt(query.bytes(0));
        // No read may stay open across the write below.
        query.reset();
        // This step need not reach the disk at once: a record found pending
        // is settled from the file at the next opening, to the same result.
        // The next write's beginning, or the closing, flushes it anyway.
        d_->db->execute("PRAGMA synchronous = NORMAL");
        try {
            SqliteTransaction transaction(*d_->db);
            d_->db->prepare(journalSql("UPDATE writes SET after = ?, state = $done WHERE id = ?"))
                .bindText(1, now.digestOrAbsent())
                .bind(2, write)
                .run();
            transaction.commit();
        } catch (const SqliteFailure&) {
            // The setting belongs to the connection, so leaving it would weaken the commits of
            // later writes too. The transaction object is already gone here, and SQLite does not
            // change this level inside a transaction.
            d_->db->execute("PRAGMA synchronous = FULL");
            throw;
        }
        d_->db->execute("PRAGMA synchronous = FULL");
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
}

// For a change that failed or was not made. The hold lasts to the end, so the record is settled
// while the destination is still locked; an id without a hold is settled all the same, and one
// without a record is passed over.
void Journal::abandonWrite(qint64 write) {
    auto found = d_->heldWrites.find(write);
    const std::unique_ptr<LockHold> hold = found == d_->heldWrites.end() ? nullptr : std::move(found->second);
    if (found != d_->heldWrites.end())
        d_->heldWrites.erase(found);
    try {
        if (const std::optional<WriteRecord> record = d_->record(write))
            d_->settle(*record);
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
}

} // namespace ostrilo
