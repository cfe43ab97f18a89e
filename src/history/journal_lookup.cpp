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

// Reads the journal back for display: its runs newest first, the files of one run, the disk space
// it takes, and the finished writes behind the files in given folders. The queries only read, so
// they also serve a journal opened read-only. Names and paths come out of the database as bytes
// and become text here, and start times go from milliseconds since the epoch to local time. A
// query that fails reaches the caller as an Exception with the journal's general failure text.
qint64 sizeOnDisk(const QByteArray& path) {
    struct stat st {};
    // st_blocks counts units of 512 bytes whatever the file system's block size, so this is the
    // space allocated, not the length: 8 units are 4096 bytes even for a file of 100. A file that
    // cannot be examined counts as 0.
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
        // Grouping lists each archive once, and min(id) orders them by their first write: writes
        // from A, B, A give A, B.
        SqliteStatement names =
            d_->db->prepare("SELECT archive FROM writes WHERE run = ? GROUP BY archive ORDER BY min(id)");
        while (query.step()) {
            JournalRun run;
            run.number = query.integer(0);
            run.when = QDateTime::fromMSecsSinceEpoch(query.integer(1)).toLocalTime();
            run.fileCount = int(query.integer(2));
            // A run is undone when no write is left in another state, so one pending write is
            // enough to keep it from counting. Without the test of fileCount, a run with no writes
            // would pass as undone.
            run.undone = run.fileCount > 0 && query.integer(3) == 0;
            // SQLite refuses new bindings on a statement that has been stepped and not reset, and
            // this one serves each run in turn.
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
        // A count without grouping gives one row even for an empty table, so the result of the
        // step needs no check.
        query.step();
        return query.integer(0);
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
}

// Lists the files in the order their writes began. A run number with no writes gives an empty
// list, not a failure.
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

JournalWriters Journal::writersIn(const QStringList& folders) const {
    JournalWriters writers;
    try {
        // A folder's files sort between "FOLDER/" and "FOLDER0", '0' being
        // the byte after '/': the destination index gives them in one range.
        SqliteStatement query = d_->db->prepare(
            journalSql("SELECT writes.destination, writes.after, writes.run, runs.started, writes.archive "
                       "FROM writes JOIN runs ON runs.number = writes.run WHERE writes.destination >= ? "
                       "AND writes.destination < ? AND writes.state = $done AND writes.after IS NOT NULL "
                       "ORDER BY writes.id DESC"));
        for (const QString& folder : folders) {
            QByteArray from = bytesFromText(folder);
            // With the slashes gone, "/a/b" and "/a/b/" give the same range, "/a/b/" up to
            // "/a/b0": it takes in "/a/b/x" and "/a/b/c/y" but not "/a/bc". The folder "/" becomes
            // empty and its range covers the absolute paths.
            while (from.endsWith('/'))
                from.chop(1);
            query.reset();
            query.bind(1, from + '/').bind(2, from + '0');
            while (query.step()) {
                JournalWriter writer;
                writer.run = query.integer(2);
                writer.when = QDateTime::fromMSecsSinceEpoch(query.integer(3)).toLocalTime();
                writer.archive = textFromBytes(query.bytes(4));
                // Ids run downwards, so of several writes to one destination the latest is added
                // first.
                writers.add(textFromBytes(query.bytes(0)), query.text(1).value_or(QString()), writer);
            }
        }
    } catch (const SqliteFailure&) {
        throw Exception(journalFailureText());
    }
    return writers;
}

} // namespace ostrilo
