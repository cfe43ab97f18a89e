// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "base/name_text.h"
#include "history/file_state.h"
#include "history/journal.h"
#include "history/journal_impl.h"

#include <QCoreApplication>

namespace ostrilo {

qint64 Journal::beginWrite(qint64& run, const PlannedWrite& write) {
    const QByteArray destination = bytesFromText(write.destination);
    std::optional<QString> before;
    const FileState now = fileStateAt(destination);
    if (now.kind == FileState::Kind::Other)
        throw Exception(now.error ? fileErrorText(now.error)
                                  : QCoreApplication::translate("Journal", "ファイルではないものがあります"));
    if (now.kind == FileState::Kind::File) {
        d_->markOpenOnDisk();
        QString digest;
        if (const int error = d_->kept.keep(destination, digest))
            throw Exception(fileErrorText(error));
        before = digest;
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
            run = d_->db->lastInsertId();
        }
        d_->db
            ->prepare(
                "INSERT INTO writes(run, archive, entry, kind_folder, destination, store_copy, replaced, "
                "before, after, state) VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULL, 0)")
            .bind(1, run)
            .bind(2, bytesFromText(write.archive))
            .bind(3, bytesFromText(write.entry))
            .bind(4, bytesFromText(write.kindFolder))
            .bind(5, destination)
            .bind(6, qint64(write.storeCopy))
            .bind(7, qint64(before.has_value()))
            .bindText(8, before)
            .run();
        const qint64 id = d_->db->lastInsertId();
        transaction.commit();
        return id;
    } catch (const SqliteFailure&) {
        try {
            d_->releaseUnneeded(before);
        } catch (const SqliteFailure&) {
            // The next open sweeps kept bytes no record names.
        }
        throw Exception(journalFailureText());
    }
}

void Journal::finishWrite(qint64 write) {
    try {
        SqliteStatement query = d_->db->prepare("SELECT destination FROM writes WHERE id = ? AND state = 0");
        query.bind(1, write);
        if (!query.step())
            return;
        const FileState now = fileStateAt(query.bytes(0));
        // This step need not reach the disk at once: a record found pending
        // is settled from the file at the next opening, to the same result.
        // The next write's beginning, or the closing, flushes it anyway.
        d_->db->execute("PRAGMA synchronous = NORMAL");
        try {
            SqliteTransaction transaction(*d_->db);
            d_->db->prepare("UPDATE writes SET after = ?, state = 1 WHERE id = ?")
                .bindText(1, now.digestOrAbsent())
                .bind(2, write)
                .run();
            transaction.commit();
        } catch (const SqliteFailure&) {
            d_->db->execute("PRAGMA synchronous = FULL");
            throw;
        }
        d_->db->execute("PRAGMA synchronous = FULL");
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
}

void Journal::abandonWrite(qint64 write) {
    try {
        d_->settle(write);
        d_->db->execute("DELETE FROM runs WHERE NOT EXISTS (SELECT 1 FROM writes WHERE run = runs.number)");
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
}

} // namespace ostrilo
