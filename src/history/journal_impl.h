// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/file_descriptor.h"
#include "history/journal.h"
#include "history/kept_files.h"
#include "history/sqlite_database.h"

#include <optional>

namespace ostrilo {

// What a write record says of its file.
enum class WriteState { Pending = 0, Done = 1, Undone = 2 };

struct Journal::Impl {
    Impl(const QByteArray& folder, std::unique_ptr<SqliteDatabase> database)
        : kept(folder + "/kept"), db(std::move(database)), databasePath(folder + "/journal.sqlite") {}

    KeptFiles kept;
    std::unique_ptr<SqliteDatabase> db;
    QByteArray databasePath;
    // Held shared while the journal is open; exclusive while reconciling.
    // Its one byte tells whether the last session closed the journal.
    std::unique_ptr<FileDescriptor> lock;
    bool markedOpen = false;

    // Before this session keeps anything: a session that ends without
    // closing the journal must be known to the next opening, which then
    // looks for kept bytes no record names.
    void markOpenOnDisk();

    // Settles a pending record from what stands at its destination: still
    // what stood there before, so never written: the record goes; anything
    // else: written, and recorded as done.
    void settle(qint64 write);
    // Deletes kept bytes that no pending or done record needs any more.
    void releaseUnneeded(const std::optional<QString>& digest);
    bool needed(const QString& digest) const;
    // What open() does when no other process has the journal open; kept
    // files no record needs are looked for only when asked.
    void reconcile(bool sweepKept);
};

// The message of a failure of the database, for the user.
QString journalFailureText();

// The errno of a file operation as words for the user.
QString fileErrorText(int error);

} // namespace ostrilo
