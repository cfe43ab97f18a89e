// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace ostrilo {

// A failure SQLite reported, with its result code, so that the opening of the
// journal can tell a damaged file from one it may not write.
class SqliteFailure : public std::runtime_error {
public:
    SqliteFailure(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int code() const noexcept { return code_; }
    // The primary result code, without the extended part.
    int primaryCode() const noexcept { return code_ & 0xFF; }

private:
    int code_;
};

class SqliteStatement;

// One connection to a database file, closed on every way out. Every call that
// SQLite refuses raises SqliteFailure.
class SqliteDatabase {
public:
    // Opens the file for reading and writing, creating it when missing.
    // ReadOnly reads a journal another may still write; Unchanging one that
    // lies where nothing can be written, not even its locks.
    enum class Access { Write, ReadOnly, Unchanging };
    explicit SqliteDatabase(const QByteArray& path, Access access = Access::Write);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void execute(const char* sql);
    SqliteStatement prepare(const char* sql) const;
    SqliteStatement prepare(const QByteArray& sql) const;
    qint64 lastInsertId() const;
    // True when SQLite opened the file for reading only.
    bool readOnly() const;

    sqlite3* handle() const { return db_; }
    void check(int result) const;

private:
    sqlite3* db_ = nullptr;
};

// A prepared statement; bind by 1-based index, then step through its rows.
class SqliteStatement {
public:
    SqliteStatement(const SqliteDatabase& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, qint64 value);
    SqliteStatement& bind(int index, const QByteArray& bytes); // as a blob
    SqliteStatement& bindText(int index, const QString& text);
    // A text, or NULL for none.
    SqliteStatement& bindText(int index, const std::optional<QString>& text);

    // True while there is a row to read.
    bool step();
    // Runs a statement that gives no rows.
    void run();
    // Ready to run again, with new values bound.
    void reset();

    qint64 integer(int column) const;
    QByteArray bytes(int column) const;
    std::optional<QString> text(int column) const;

private:
    const SqliteDatabase* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// A write transaction, rolled back unless committed. It takes the write lock
// at once, so that a reader that turns writer never meets a busy database
// half way.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void commit();

private:
    SqliteDatabase& db_;
    bool open_ = true;
};

} // namespace ostrilo
