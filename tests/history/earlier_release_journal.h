// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "archiver/zip_fixtures.h"
#include "base/name_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace ostrilo::test {

// A journal as the earlier release left it (layout 1), made by that
// release's own SQL: its tables, its states as numbers (0 being written,
// 1 written, 2 undone), a deferred undo as nothing but the before handed to
// the next write, and kept bytes that are a second name of a file.
class EarlierReleaseJournal {
public:
    explicit EarlierReleaseJournal(const QString& folder) : folder_(folder) {
        QDir().mkpath(folder + "/kept");
        EXPECT_EQ(sqlite3_open(QFile::encodeName(folder + "/journal.sqlite").constData(), &db_), SQLITE_OK);
        exec("PRAGMA auto_vacuum = INCREMENTAL");
        exec(R"(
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
CREATE INDEX writes_pending ON writes(id) WHERE state = 0;
PRAGMA user_version = 1;
)");
        exec("PRAGMA journal_mode = WAL");
    }
    ~EarlierReleaseJournal() { sqlite3_close(db_); }
    EarlierReleaseJournal(const EarlierReleaseJournal&) = delete;
    EarlierReleaseJournal& operator=(const EarlierReleaseJournal&) = delete;

    static QString digest(const QByteArray& bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

    // Keeps the bytes as the earlier release did where it could: a second
    // name of the replaced file. `other` is the file's other name.
    void keep(const QByteArray& bytes, const QString& other) {
        writeBytes(other, bytes);
        const QString kept = folder_ + "/kept/" + digest(bytes);
        ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(kept).constData()), 0);
    }

    qint64 run() {
        exec("INSERT INTO runs(started) VALUES (1700000000000)");
        return sqlite3_last_insert_rowid(db_);
    }

    // One write record; a state of 0 (being written), 1 or 2.
    qint64 write(qint64 run, const QString& destination, const std::optional<QByteArray>& before,
                 const std::optional<QByteArray>& after, int state) {
        sqlite3_stmt* insert = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_,
                                     "INSERT INTO writes(run, archive, entry, kind_folder, destination, "
                                     "store_copy, replaced, before, after, state) "
                                     "VALUES (?, '/dl/a.zip', 'cow.pac', 'おやつ', ?, 0, ?, ?, ?, ?)",
                                     -1, &insert, nullptr),
                  SQLITE_OK);
        const QByteArray path = bytesFromText(destination);
        const QByteArray beforeDigest = before ? digest(*before).toLatin1() : QByteArray();
        const QByteArray afterDigest = after ? digest(*after).toLatin1() : QByteArray();
        sqlite3_bind_int64(insert, 1, run);
        sqlite3_bind_blob(insert, 2, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 3, before ? 1 : 0);
        if (before)
            sqlite3_bind_text(insert, 4, beforeDigest.constData(), -1, SQLITE_TRANSIENT);
        if (after)
            sqlite3_bind_text(insert, 5, afterDigest.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 6, state);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
        return sqlite3_last_insert_rowid(db_);
    }

    void exec(const char* sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }

private:
    QString folder_;
    sqlite3* db_ = nullptr;
};

} // namespace ostrilo::test
