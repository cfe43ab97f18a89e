// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "base/name_text.h"
#include "history/journal.h"
#include "history/journal_contract.h"
#include "history/journal_impl.h"
#include "history/run_kinds.h"

#include <sys/stat.h>

namespace ostrilo {
namespace {

qint64 sizeOnDisk(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : 0;
}

} // namespace

std::vector<JournalRun> Journal::runs(qint64 offset, qint64 limit) const {
    std::vector<JournalRun> result;
    try {
        SqliteStatement query = d_->db->prepare(
            journalSql("SELECT number, started, (SELECT count(*) FROM writes WHERE run = number), "
                       "(SELECT count(*) FROM writes WHERE run = number AND state != $undone) "
                       "FROM runs ORDER BY number DESC LIMIT ? OFFSET ?"));
        query.bind(1, limit).bind(2, offset);
        SqliteStatement names =
            d_->db->prepare("SELECT archive FROM writes WHERE run = ? GROUP BY archive ORDER BY min(id)");
        while (query.step()) {
            JournalRun run;
            run.number = query.integer(0);
            run.when = QDateTime::fromMSecsSinceEpoch(query.integer(1)).toLocalTime();
            run.fileCount = int(query.integer(2));
            run.undone = run.fileCount > 0 && query.integer(3) == 0;
            names.reset();
            names.bind(1, run.number);
            while (names.step())
                run.archives.append(textFromBytes(names.bytes(0)));
            run.kind = runKindOf(*d_->db, run.number);
            result.push_back(std::move(run));
        }
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
    return result;
}

qint64 Journal::runCount() const {
    try {
        SqliteStatement query = d_->db->prepare("SELECT count(*) FROM runs");
        query.step();
        return query.integer(0);
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
}

std::vector<JournalFile> Journal::files(qint64 runNumber) const {
    std::vector<JournalFile> result;
    try {
        // A finished write with no bytes after it removed its file; a
        // pending one has no bytes after it yet.
        SqliteStatement query = d_->db->prepare(
            journalSql("SELECT archive, entry, kind_folder, destination, replaced, store_copy, state, "
                       "after IS NULL AND state IN ($done, $undone) FROM writes WHERE run = ? ORDER BY id"));
        query.bind(1, runNumber);
        while (query.step()) {
            JournalFile file;
            file.archive = textFromBytes(query.bytes(0));
            file.entry = textFromBytes(query.bytes(1));
            file.kindFolder = textFromBytes(query.bytes(2));
            file.destination = textFromBytes(query.bytes(3));
            file.replaced = query.integer(4) != 0;
            file.storeCopy = query.integer(5) != 0;
            file.undone = query.integer(6) == int(WriteState::Undone);
            file.removed = query.integer(7) != 0;
            result.push_back(std::move(file));
        }
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
    return result;
}

qint64 Journal::spaceUsed() const {
    qint64 total = d_->kept.bytesOnDisk();
    for (const char* suffix : {"", "-wal", "-shm"})
        total += sizeOnDisk(d_->databasePath + suffix);
    return total;
}

std::optional<JournalWriter> Journal::writerOf(const QString& destination, const QString& digest) const {
    try {
        // A record whose bytes were since replaced by someone else names the
        // file no longer: only the digest of what stands there now counts.
        // The state is written into the text, not bound: a bound value
        // that a partial index's condition could match makes SQLite plan
        // the statement again at each step, and the preview asks this of
        // thousands of files.
        if (!d_->writerQuery)
            d_->writerQuery.emplace(
                *d_->db, journalSql("SELECT writes.run, runs.started, writes.archive FROM writes JOIN runs "
                                    "ON runs.number = writes.run WHERE writes.destination = ? AND "
                                    "writes.state = $done AND writes.after = ? "
                                    "ORDER BY writes.id DESC LIMIT 1")
                             .constData());
        SqliteStatement& query = *d_->writerQuery;
        query.reset();
        query.bind(1, bytesFromText(destination)).bindText(2, digest);
        std::optional<JournalWriter> writer;
        if (query.step()) {
            writer.emplace();
            writer->run = query.integer(0);
            writer->when = QDateTime::fromMSecsSinceEpoch(query.integer(1)).toLocalTime();
            writer->archive = textFromBytes(query.bytes(2));
        }
        query.reset();
        return writer;
    } catch (const SqliteFailure&) {
        if (d_->writerQuery)
            d_->writerQuery->reset();
        throw Exception(journalFailureText());
    }
}

} // namespace ostrilo
