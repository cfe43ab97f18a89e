// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

// The journal's contract: what holds of the database, the kept files and the
// locks whenever no step of any copy is under way, and what every step keeps
// true. Journal::checkJournal() verifies each of these; the model test runs
// it after every step.
//
// The states of a write record, named in the SQL as $pending, $done, $undone
// and $undoing (journalSql()):
//
//   $pending  The write is under way: its writer holds the lock of the
//             destination from before it keeps the old bytes until after it
//             records what it wrote. Settled, once the writer is gone, from
//             the file: a file as it was before means the write never
//             happened (the record goes); anything else was written ($done,
//             with what stands there as its after).
//   $done     The write happened; `after` is what it left.
//   $undoing  Its undo is putting the before back; the undoer holds the
//             destination and is named by writer_pid. Settled once the undoer
//             is gone: the before back means $undone, else $done again.
//   $undone   Taken back, or handed on (deferred_to) to a later write.
//
// The invariants:
//
//  1. Every record not $undone whose before is set has those bytes in
//     kept/, a file of its own named by their SHA-256, holding them.
//  2. A $pending or $undoing record has a live holder of its destination's
//     lock: its writer or undoer. Nobody else changes the file or the
//     records of it meanwhile.
//  3. `deferred_to` is set only on an $undone record, and names a later $done
//     record of the same destination. That record carries the before the
//     oldest of the undos waiting on it handed on (or that of an older one
//     since forgotten, whose undo stands): undoing it gives back what stood
//     before them all. A record hands its before on only to the next $done
//     record of its file, and only when that one's before is this one's
//     after: a change by something else in between stays, and is named.
//  4. No run without a write record, no write record without its run.
//  5. No kept file that no record needs (a record not $undone whose before
//     it is), but while a keep holds its key before recording.
//  6. Locks: one file per key in locks/, named by the key's full SHA-256, so
//     no two keys share one; a holder of a destination may take a kept key,
//     never the other way round. Keys are paths, not file identities.
//  7. A record's partial files beside its destination (".unzip32-PID-N.tmp",
//     ".ostrilo-copy-*", ".ostrilo-undo-ID") live only while their maker
//     does; whoever settles the record removes them.
//  8. A journal of the earlier layout is upgraded, and settled, only by a
//     copy that has it to itself: the earlier release takes none of these
//     locks.

namespace ostrilo {

// The SQL with the states' names replaced by their numbers.
QByteArray journalSql(const char* sql);

} // namespace ostrilo
