// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace ostrilo {

// Serialises what copies of the program do to one thing at once: to one
// destination file (a run's keep, write and record, an undo's check and
// restore, a forget's rewiring of the records) and to one kept file (its
// keeping and recording against its release). Each key has a byte of one
// shared lock file, by a hash of the key: two keys that share a byte merely
// wait for each other. The locks belong to the open file, not the process, so
// a holder that dies lets go, and two journals of one process exclude each
// other as two processes do. Whoever holds a destination may take a kept
// file's key, never the other way round, so no two holders wait on each other.
class JournalLocks {
public:
    explicit JournalLocks(int lockFile) : fd_(lockFile) {}

    // Waits until the key is free; false only when locking itself fails.
    bool lock(const QByteArray& key) const;
    // Takes the key when nobody holds it: then whoever last held it has
    // finished or died.
    bool tryLock(const QByteArray& key) const;
    void unlock(const QByteArray& key) const;

private:
    int fd_;
};

// Holds one key for as long as it lives.
class LockHold {
public:
    LockHold(const JournalLocks& locks, QByteArray key);
    ~LockHold();
    LockHold(const LockHold&) = delete;
    LockHold& operator=(const LockHold&) = delete;
    bool held() const { return held_; }

private:
    const JournalLocks& locks_;
    QByteArray key_;
    bool held_;
};

// The keys of a destination (file-system bytes) and of kept bytes.
QByteArray destinationKey(const QByteArray& destination);
QByteArray keptKey(const QString& digest);

} // namespace ostrilo
