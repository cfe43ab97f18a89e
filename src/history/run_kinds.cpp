// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/run_kinds.h"

#include "history/sqlite_database.h"

namespace ostrilo {

RunKind runKindFromNumber(qint64 number) {
    // The number is compared before it is cast, so no value outside the enum gets through: 2 gives
    // PutBack, while 0 and 7 both give Install.
    return number == qint64(RunKind::Removal) || number == qint64(RunKind::PutBack) ? RunKind(number)
                                                                                    : RunKind::Install;
}

bool hasRunKinds(const SqliteDatabase& db) {
    SqliteStatement query =
        db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'run_kinds'");
    return query.step();
}

void recordRunKind(SqliteDatabase& db, qint64 run, RunKind kind) {
    // Table and row are committed together; a failure in between rolls both back. SQLite does not
    // nest BEGIN, so the caller must have no transaction open on `db`.
    SqliteTransaction transaction(db);
    db.execute("CREATE TABLE IF NOT EXISTS run_kinds(run INTEGER PRIMARY KEY, kind INTEGER NOT NULL)");
    // `run` is the primary key, so recording a run again replaces its kind.
    db.prepare("INSERT OR REPLACE INTO run_kinds(run, kind) VALUES (?, ?)")
        .bind(1, run)
        .bind(2, qint64(kind))
        .run();
    transaction.commit();
}

RunKind runKindOf(const SqliteDatabase& db, qint64 run) {
    // Preparing a query on a table that does not exist would raise SqliteFailure, so its presence
    // is asked first.
    if (!hasRunKinds(db))
        return RunKind::Install;
    SqliteStatement query = db.prepare("SELECT kind FROM run_kinds WHERE run = ?");
    query.bind(1, run);
    if (!query.step())
        return RunKind::Install;
    return runKindFromNumber(query.integer(0));
}

bool runExists(const SqliteDatabase& db, qint64 run) {
    SqliteStatement query = db.prepare("SELECT 1 FROM runs WHERE number = ?");
    query.bind(1, run);
    return query.step();
}

} // namespace ostrilo
