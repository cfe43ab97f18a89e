// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "history/live_write.h"

namespace ostrilo {

class SqliteDatabase;

// A table of their own names the runs that are no installs: a journal that
// has none reads as it always did, and an older Ostrilo that finds one still
// lists those runs and undoes them correctly, each change being a write.
// Raise SqliteFailure.

// The kind a stored number names; an unknown one is an install.
RunKind runKindFromNumber(qint64 number);
bool hasRunKinds(const SqliteDatabase& db);
// Starts a run of this kind, giving its number; in the caller's transaction.
qint64 startRunOfKind(SqliteDatabase& db, RunKind kind);
RunKind runKindOf(const SqliteDatabase& db, qint64 run);
// A run that wrote nothing goes again, as an install that wrote nothing does.
void dropRunIfEmpty(SqliteDatabase& db, qint64 run);

} // namespace ostrilo
