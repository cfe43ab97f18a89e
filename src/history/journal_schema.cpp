// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/journal_schema.h"

#include "history/journal_contract.h"

#include <QString>

namespace ostrilo {
namespace {

// Times are milliseconds since the epoch, UTC; paths and archive names are
// file-system bytes; digests are lower-case hex, NULL for "no file".
const char* const kSchemaOne = R"(
CREATE TABLE runs(
    number INTEGER PRIMARY KEY AUTOINCREMENT,
    started INTEGER NOT NULL);
CREATE TABLE writes(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    run INTEGER NOT NULL REFERENCES runs(number),
    archive BLOB NOT NULL,
    entry BLOB NOT NULL,
    kind_folder BLOB NOT NULL,
    destination BLOB NOT NULL,
    store_copy INTEGER NOT NULL,
    replaced INTEGER NOT NULL,
    before TEXT,
    after TEXT,
    state INTEGER NOT NULL);
CREATE INDEX writes_of_run ON writes(run, id);
CREATE INDEX writes_at_destination ON writes(destination, id);
CREATE INDEX writes_before ON writes(before);
CREATE INDEX writes_pending ON writes(id) WHERE state = $pending;
PRAGMA user_version = 1;
)";

// The second version keeps the replaced file's mode and owner, which undone
// write a deferred undo rides on, the writer's process for its partial files,
// and an undo under way as a state of its own.
//
// The first version deferred an undo by handing its before to the next
// finished write of the file and said no more: an undone write whose before
// that next write carries is taken for one that waits on it. An undo that
// was done for real before a later run wrote the same bytes over the same
// before reads alike; taken for a deferral it only lists its run again once
// the later run is forgotten, where the other reading would lose the
// original.
const char* const kSchemaTwo = R"(
ALTER TABLE writes ADD COLUMN before_mode INTEGER;
ALTER TABLE writes ADD COLUMN before_owner INTEGER;
ALTER TABLE writes ADD COLUMN before_group INTEGER;
ALTER TABLE writes ADD COLUMN deferred_to INTEGER;
ALTER TABLE writes ADD COLUMN writer_pid INTEGER NOT NULL DEFAULT 0;
CREATE INDEX writes_unsettled ON writes(id) WHERE state IN ($pending, $undoing);
CREATE INDEX writes_deferred ON writes(deferred_to) WHERE deferred_to IS NOT NULL;
UPDATE writes SET deferred_to = (
    SELECT later.id FROM writes AS later
    WHERE later.destination = writes.destination AND later.id > writes.id AND later.state = $done
    ORDER BY later.id LIMIT 1)
WHERE state = $undone;
UPDATE writes SET deferred_to = NULL
WHERE deferred_to IS NOT NULL AND NOT EXISTS (
    SELECT 1 FROM writes AS later WHERE later.id = writes.deferred_to AND later.before IS writes.before);
PRAGMA user_version = 2;
)";

// Each step takes a journal of the version before it to its own.
struct SchemaStep {
    qint64 version;
    const char* sql;
};
const SchemaStep kSteps[] = {{1, kSchemaOne}, {2, kSchemaTwo}};
static_assert(sizeof kSteps / sizeof kSteps[0] == kJournalSchemaVersion);

} // namespace

qint64 singleNumber(const SqliteDatabase& db, const char* sql) {
    SqliteStatement query = db.prepare(sql);
    query.step();
    return query.integer(0);
}

Opening prepareJournalSchema(SqliteDatabase& db, bool alone, bool checkWhole, qint64& upgradedFrom) {
    upgradedFrom = 0;
    if (db.readOnly())
        return Opening::NotWritable;
    const qint64 found = singleNumber(db, "PRAGMA user_version");
    if (found > kJournalSchemaVersion)
        return Opening::Newer;
    if (found != 0 && found < kJournalSchemaVersion && !alone)
        return Opening::OlderInUse;
    // A damaged page inside an otherwise readable file shows here rather
    // than at some later step; never is one upgraded.
    if ((checkWhole || (found != 0 && found < kJournalSchemaVersion)) && !journalIsWhole(db))
        return Opening::Damaged;
    if (found == 0) {
        // Only a database without tables takes this; it lets a forget give
        // the room of its rows back.
        db.execute("PRAGMA auto_vacuum = INCREMENTAL");
        SqliteTransaction transaction(db);
        // A database of something else is no journal to write into.
        if (singleNumber(db, "SELECT count(*) FROM sqlite_master") != 0)
            return Opening::Damaged;
        db.execute(journalSql(kSchemaOne).constData());
        transaction.commit();
    }
    for (const SchemaStep& step : kSteps) {
        if (step.version == 1 || found >= step.version)
            continue;
        SqliteTransaction transaction(db);
        // Another copy may have brought it up to date meanwhile.
        if (singleNumber(db, "PRAGMA user_version") < step.version)
            db.execute(journalSql(step.sql).constData());
        transaction.commit();
        upgradedFrom = found;
    }
    {
        SqliteStatement mode = db.prepare("PRAGMA journal_mode = WAL");
        if (!mode.step() || mode.text(0).value_or(QString()) != QLatin1String("wal"))
            return Opening::NotWritable;
    }
    db.execute("PRAGMA synchronous = FULL");
    // A journal of this version lacking its tables is damaged.
    db.prepare("SELECT number, started FROM runs LIMIT 0").run();
    db.prepare("SELECT id, run, archive, entry, kind_folder, destination, store_copy, replaced, before, "
               "after, state, before_mode, before_owner, before_group, deferred_to, writer_pid FROM writes "
               "LIMIT 0")
        .run();
    return Opening::Ready;
}

bool journalIsWhole(const SqliteDatabase& db) {
    SqliteStatement check = db.prepare("PRAGMA quick_check");
    return check.step() && check.text(0).value_or(QString()) == QLatin1String("ok");
}

} // namespace ostrilo
