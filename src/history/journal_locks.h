// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "history/journal.h"

#include <QByteArray>
#include <QString>
#include <map>

namespace ostrilo {

// Serialises what copies of the program do to one thing at once: to one
// destination file (a run's keep, write and record, an undo's check and
// restore, a forget's rewiring of the records) and to one kept file (its
// keeping and recording against its release).
//
// Each key is a file of its own in the locks folder, named by the full
// SHA-256 of the key, so two keys never share a lock. A key is the path's
// bytes, not the file's identity: two copies that reach one file through
// different paths (a link to a folder, a bind mount) do not exclude each
// other. The lock is flock(2) on the open file, not the process, so a holder
// that dies lets go, and two journals of one process exclude each other as
// two processes do. A lock file is removed by its holder at release; whoever
// locks checks afterwards that the file it locked is still the one at its
// name, and starts again if not, so a removed or replaced lock file never
// lets two holders in. Whoever holds a destination may take a kept file's
// key, never the other way round, so no two holders wait on each other.
class JournalLocks {
public:
    explicit JournalLocks(QByteArray folder) : folder_(std::move(folder)) {}
    ~JournalLocks();
    JournalLocks(const JournalLocks&) = delete;
    JournalLocks& operator=(const JournalLocks&) = delete;

    // Waits until the key is free, within the wait's limit; false when it is
    // not free by then (errno EWOULDBLOCK) or locking itself fails.
    bool lock(const QByteArray& key) const;
    // Takes the key when nobody holds it: then whoever last held it has
    // finished or died.
    bool tryLock(const QByteArray& key) const;
    void unlock(const QByteArray& key) const;

    void setWait(JournalWait wait) { wait_ = std::move(wait); }
    // The lock file of a key.
    QByteArray pathOf(const QByteArray& key) const;

private:
    bool take(const QByteArray& key, bool wait) const;

    QByteArray folder_;
    JournalWait wait_;
    struct Held {
        int fd;
        int depth;
    };
    mutable std::map<QByteArray, Held> held_;
};

// Holds one key for as long as it lives.
class LockHold {
public:
    LockHold(const JournalLocks& locks, QByteArray key);
    ~LockHold();
    LockHold(const LockHold&) = delete;
    LockHold& operator=(const LockHold&) = delete;
    bool held() const { return held_; }
    // Not held because another copy held it for longer than the wait's limit.
    bool busy() const { return busy_; }

private:
    const JournalLocks& locks_;
    QByteArray key_;
    bool held_;
    bool busy_ = false;
};

// The keys of a destination (file-system bytes) and of kept bytes.
QByteArray destinationKey(const QByteArray& destination);
QByteArray keptKey(const QString& digest);

} // namespace ostrilo
