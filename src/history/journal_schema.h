// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "history/sqlite_database.h"

namespace ostrilo {

// The layout this program writes; a journal of a higher number comes from a
// newer Ostrilo and is left alone.
constexpr qint64 kJournalSchemaVersion = 2;

// What the opening found in the database file.
enum class Opening { Ready, Damaged, Newer, NotWritable };

// Brings a database that is new or ours up to this program's layout, one
// version step after another, and checks that it is whole. Raises
// SqliteFailure.
Opening prepareJournalSchema(SqliteDatabase& db);

// The single number a query such as a pragma gives.
qint64 singleNumber(const SqliteDatabase& db, const char* sql);

} // namespace ostrilo
