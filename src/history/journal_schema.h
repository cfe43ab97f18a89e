// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "history/sqlite_database.h"

namespace ostrilo {

// The layout this program writes; a journal of a higher number comes from a
// newer Ostrilo and is left alone.
constexpr qint64 kJournalSchemaVersion = 2;

// What the opening found in the database file.
// OlderInUse: of an earlier layout while another copy has it open, which may
// be of the earlier release: that one takes none of this program's locks, so
// nothing is upgraded or settled under it.
enum class Opening { Ready, Damaged, Newer, NotWritable, OlderInUse };

// Brings a database that is new or ours up to this program's layout, one
// version step after another. Checks that it is whole first when asked
// (`checkWhole`) and before an upgrade. An upgrade needs the journal to
// itself (`alone`). `upgradedFrom` is the version found when this opening
// upgraded it, else 0. Raises SqliteFailure.
Opening prepareJournalSchema(SqliteDatabase& db, bool alone, bool checkWhole, qint64& upgradedFrom);

// SQLite's quick check of every page: false when any is damaged.
bool journalIsWhole(const SqliteDatabase& db);

// The single number a query such as a pragma gives.
qint64 singleNumber(const SqliteDatabase& db, const char* sql);

} // namespace ostrilo
