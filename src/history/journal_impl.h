// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/file_descriptor.h"
#include "history/journal.h"
#include "history/journal_locks.h"
#include "history/kept_files.h"
#include "history/sqlite_database.h"

#include <map>
#include <memory>
#include <optional>

namespace ostrilo {

// What a write record says of its file.
enum class WriteState {
    Pending = 0, // being written: its writer holds the destination
    Done = 1,
    Undone = 2,
    Undoing = 3 // its undo is putting the old bytes back
};

// One write record as the journal's steps read it.
struct WriteRecord {
    qint64 id = 0;
    qint64 run = 0;
    QByteArray destination;
    std::optional<KeptFile> before; // nothing: no file stood there
    std::optional<QString> after;
    WriteState state = WriteState::Pending;
    // For an undone record whose undo waits on a later write of the same
    // file: that write, which now undoes to what stood before this one.
    std::optional<qint64> deferredTo;
    qint64 writerPid = 0;

    std::optional<QString> beforeDigest() const;
};

struct Journal::Impl {
    Impl(const QByteArray& folder, std::unique_ptr<SqliteDatabase> database)
        : kept(folder + "/kept"), db(std::move(database)), locks(folder + "/locks"), folder(folder),
          databasePath(folder + "/journal.sqlite") {}

    KeptFiles kept;
    std::unique_ptr<SqliteDatabase> db;
    JournalLocks locks;
    QByteArray folder;
    QByteArray databasePath;
    // Held shared while the journal is open; exclusive while reconciling.
    // Its one byte tells whether the last session closed the journal.
    std::unique_ptr<FileDescriptor> lock;
    bool markedOpen = false;
    // Whether SQLite's check of every page has passed in this session.
    bool checkedWhole = false;
    bool readOnly = false;
    // The destinations this journal holds while their writes are pending.
    std::map<qint64, std::unique_ptr<LockHold>> heldWrites;
    // Before this session keeps anything: a session that ends without
    // closing the journal must be known to the next opening, which then
    // looks for kept bytes no record names.
    void markOpenOnDisk();

    // Before the session's first write: the check of every page, which
    // takes as long as the rest of the start on a large journal, is made
    // here rather than at the opening when the last session closed the
    // journal. A damage found raises SqliteFailure and is marked, for the
    // next opening to find at once and move the journal aside.
    void ensureWhole();

    std::optional<WriteRecord> record(qint64 id) const;
    // Settles a record whose writer or undoer is gone, from what stands at
    // its destination; the caller holds the destination. A pending write
    // that left its file as it was never happened: the record goes, with its
    // run when that wrote nothing else; anything else was written, and is
    // recorded as done. An undo that put the old bytes back is recorded as
    // done; otherwise the write stands. Our own partial files of that writer
    // are removed.
    void settle(const WriteRecord& record);
    // Settles every record of the destination whose owner is gone; the
    // caller holds the destination. False when a record of it is still
    // another live process's: its lock was lost (its file removed), and the
    // record is left alone as if the lock were held.
    bool settleAbandoned(const QByteArray& destination);
    // Deletes kept bytes that no record needs any more.
    void releaseUnneeded(const std::optional<QString>& digest);
    bool needed(const QString& digest) const;
    // What open() does: records left by writers that are gone are settled;
    // alone, kept files no record needs are looked for too when asked.
    void reconcile(bool alone, bool sweepKept);
    void dropEmptyRuns();
    // After the upgrade from the first version: kept bytes that share their
    // file with another name become files of their own, and, since its
    // records name no writer, the partial files that release left beside
    // the recorded files (an extraction's of a process that is gone, an
    // undo's) are removed. Only while alone, as the upgrade is.
    void settleEarlierRelease();
    // The next finished write of the record's file, if any, and whether it
    // can take over what stood before the record: only when its before is
    // the record's after. A change by something else between the two is
    // what its undo gives back, and stays.
    struct NextWrite {
        qint64 id = 0;
        std::optional<QString> before;
        bool carries = false;
    };
    std::optional<NextWrite> nextWrite(const WriteRecord& record) const;
    // The later write `later` of the same file takes over what stood before
    // `record`, so that undoing it gives that back, and the undos that waited
    // on `record` wait on it; the caller holds the destination, inside a
    // transaction.
    void handBeforeOn(const WriteRecord& record, qint64 later);
};

// The message of a failure of the database, for the user.
QString journalFailureText();

// The errno of a file operation as words for the user.
QString fileErrorText(int error);

// Whether another process of that number runs: the writer or undoer of a
// record. This process's own records count as its locks say. A number used
// again by an unrelated process only makes a record wait longer.
bool processLives(qint64 pid);

// The name of an undo's partial file beside its destination: one per record,
// so that a settle finds exactly what a killed undo left.
QByteArray undoPartialName(qint64 write);

} // namespace ostrilo
