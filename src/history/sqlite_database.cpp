// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/sqlite_database.h"

#include <sqlite3.h>

namespace ostrilo {
namespace {

// How long a call waits for another process (a second Ostrilo, or the
// history read from a terminal) to finish its step.
constexpr int kBusyWaitMs = 10000;

} // namespace

SqliteDatabase::SqliteDatabase(const QByteArray& path, Access access) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    QByteArray name = path;
    if (access == Access::ReadOnly) {
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW;
    } else if (access == Access::Unchanging) {
        // A folder we may not write holds no lock or shared-memory file: the
        // file is read as it stands, without what its log has not yet merged.
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW;
        // Encoding all but the slashes keeps a '?' or '#' in the path from being read as the start
        // of the URI's query or fragment.
        name = "file:" + path.toPercentEncoding("/") + "?immutable=1";
    }
    const int result = sqlite3_open_v2(name.constData(), &db_, flags, nullptr);
    if (result != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and the message belongs
        // to it, so it is copied before the close. With no connection, only the code's general
        // text is left.
        const std::string what = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result);
        // The destructor does not run for a constructor that throws, so the connection is closed
        // here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteFailure(result, what);
    }
    // From here on failures carry extended codes; compare SqliteFailure::primaryCode() with the
    // plain SQLITE_ constants.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyWaitMs);
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close_v2(db_);
}

void SqliteDatabase::check(int result) const {
    // ROW and DONE are how a step reports success, so they pass as OK does.
    if (result != SQLITE_OK && result != SQLITE_ROW && result != SQLITE_DONE)
        throw SqliteFailure(result, sqlite3_errmsg(db_));
}

void SqliteDatabase::execute(const char* sql) {
    check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

SqliteStatement SqliteDatabase::prepare(const char* sql) const {
    // The statement keeps this object's address for its error checks, so the database must stay in
    // place and outlive it.
    return SqliteStatement(*this, sql);
}

SqliteStatement SqliteDatabase::prepare(const QByteArray& sql) const {
    return prepare(sql.constData());
}

qint64 SqliteDatabase::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

bool SqliteDatabase::readOnly() const {
    // SQLite answers 1 for read-only, 0 for writable and -1 for an unknown name, so a plain truth
    // test would not do.
    return sqlite3_db_readonly(db_, "main") == 1;
}

SqliteStatement::SqliteStatement(const SqliteDatabase& db, const char* sql) : db_(&db) {
    // Only the first statement in `sql` is compiled; anything after it is ignored without an
    // error.
    db.check(sqlite3_prepare_v2(db.handle(), sql, -1, &statement_, nullptr));
}

SqliteStatement::~SqliteStatement() {
    // Finalizing null does nothing, which is what a moved-from statement relies on.
    sqlite3_finalize(statement_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::bind(int index, qint64 value) {
    db_->check(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const QByteArray& bytes) {
    // SQLITE_TRANSIENT has SQLite copy the bytes, so the caller's array may go before the
    // statement runs.
    db_->check(sqlite3_bind_blob64(statement_, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                   SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::bindText(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The copy is needed here: `utf8` is gone when this returns.
    db_->check(sqlite3_bind_text64(statement_, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

SqliteStatement& SqliteStatement::bindText(int index, const std::optional<QString>& text) {
    if (text)
        return bindText(index, *text);
    db_->check(sqlite3_bind_null(statement_, index));
    return *this;
}

bool SqliteStatement::step() {
    const int result = sqlite3_step(statement_);
    // A failed step raises, so false from here means only that the rows have ended.
    db_->check(result);
    return result == SQLITE_ROW;
}

void SqliteStatement::run() {
    while (step()) {
    }
}

void SqliteStatement::reset() {
    sqlite3_reset(statement_);
    // sqlite3_reset alone keeps the old values; once cleared, a parameter not bound again reads as
    // NULL.
    sqlite3_clear_bindings(statement_);
}

qint64 SqliteStatement::integer(int column) const {
    // A NULL column reads as 0.
    return sqlite3_column_int64(statement_, column);
}

QByteArray SqliteStatement::bytes(int column) const {
    const void* data = sqlite3_column_blob(statement_, column);
    return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(statement_, column));
}

std::optional<QString> SqliteStatement::text(int column) const {
    // The type is asked before the text is fetched, since fetching may convert the value.
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL)
        return std::nullopt;
    // The text is fetched before its length, so that the length counts the UTF-8 bytes.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(statement_, column));
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) {
    db_.execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    // Called directly and its result ignored, because execute() could throw out of a destructor.
    if (open_)
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit() {
    db_.execute("COMMIT");
    // Reached only if COMMIT succeeded; after a failed one the destructor still rolls back.
    open_ = false;
}

} // namespace ostrilo
