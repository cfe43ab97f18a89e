// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/file_descriptor.h"

#include <QByteArray>
#include <memory>
#include <sys/stat.h>

namespace ostrilo {

// The path a chain of links leads to, followed even where the file it ends
// at is missing, so that a write through a link to a missing file creates
// that file instead of replacing the link. The path itself when it is no
// link (or the chain loops).
QByteArray pathLinksLeadTo(const QByteArray& path);

// A file held against every other copy of the program with an advisory lock
// on the file itself, taken through a descriptor opened for reading only: it
// needs no write access to the file or its folder. A writer holds it from its
// first look at the file to its last, so no two writes interleave. A writer
// that renames a new file over it locks the new file before the rename and
// goes on holding that one.
//
// Another program may hold the same lock for as long as it likes, so a
// reader never waits for it: it takes the lock when it is free (and may then
// mend what a write cut short left) and reads without it otherwise. A writer
// waits a few hundredths of a second at most, and then gives up (Busy).
class HeldFile {
public:
    enum class State { Open, Missing, NotRegular, CannotOpen, Busy };
    enum class Use { Read, Write };

    // For a write, a missing file is made empty (through a link to a missing
    // file, the file it names).
    HeldFile(QByteArray target, Use use);
    ~HeldFile() { removeCreated(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    State state() const { return state_; }
    const QByteArray& target() const { return target_; }
    // The held file, opened for reading only.
    int fd() const { return fd_ ? fd_->get() : -1; }
    // Whether the lock is ours: always for a write, when it was free for a
    // read.
    bool locked() const { return locked_; }
    // Whether this hold made the file, which a failed write then removes.
    bool created() const { return created_; }
    // The file `fd` now stands at the target: hold it instead. It is locked
    // already (see lockWithoutWaiting).
    void holdInstead(std::unique_ptr<FileDescriptor> fd);

private:
    // Removes the file this hold made, while it is still empty.
    void removeCreated();

    QByteArray target_;
    std::unique_ptr<FileDescriptor> fd_;
    State state_ = State::Missing;
    bool created_ = false;
    bool locked_ = false;
};

// An exclusive lock on the descriptor's file if no one holds one; a file of
// ours found unlocked has no live owner.
bool lockWithoutWaiting(int fd);

// True when both describe one file.
bool isSameFile(const struct stat& a, const struct stat& b);

// Called each time a hold has to wait for another's lock, so that a test
// can tell when a second process is waiting.
void watchLockWaits(void (*watcher)());

} // namespace ostrilo
