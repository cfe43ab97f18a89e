// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/run_kinds.h"

#include "history/sqlite_database.h"

#include <QDateTime>

namespace ostrilo {

RunKind runKindFromNumber(qint64 number) {
    return number == qint64(RunKind::Removal) || number == qint64(RunKind::PutBack) ? RunKind(number)
                                                                                    : RunKind::Install;
}

bool hasRunKinds(const SqliteDatabase& db) {
    SqliteStatement query =
        db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'run_kinds'");
    return query.step();
}

qint64 startRunOfKind(SqliteDatabase& db, RunKind kind) {
    db.execute("CREATE TABLE IF NOT EXISTS run_kinds(run INTEGER PRIMARY KEY, kind INTEGER NOT NULL)");
    db.prepare("INSERT INTO runs(started) VALUES (?)").bind(1, QDateTime::currentMSecsSinceEpoch()).run();
    const qint64 run = db.lastInsertId();
    db.prepare("INSERT INTO run_kinds(run, kind) VALUES (?, ?)").bind(1, run).bind(2, qint64(kind)).run();
    return run;
}

RunKind runKindOf(const SqliteDatabase& db, qint64 run) {
    if (!hasRunKinds(db))
        return RunKind::Install;
    SqliteStatement query = db.prepare("SELECT kind FROM run_kinds WHERE run = ?");
    query.bind(1, run);
    if (!query.step())
        return RunKind::Install;
    return runKindFromNumber(query.integer(0));
}

void dropRunIfEmpty(SqliteDatabase& db, qint64 run) {
    SqliteTransaction transaction(db);
    SqliteStatement used = db.prepare("SELECT 1 FROM writes WHERE run = ? LIMIT 1");
    used.bind(1, run);
    if (used.step())
        return;
    used.reset();
    db.prepare("DELETE FROM runs WHERE number = ?").bind(1, run).run();
    if (hasRunKinds(db))
        db.prepare("DELETE FROM run_kinds WHERE run = ?").bind(1, run).run();
    transaction.commit();
}

} // namespace ostrilo
