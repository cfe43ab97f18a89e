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
// Records the kind of a run that its first write has just made, so that no
// run is ever without a write; a run cut short between the two is listed as
// an install, its writes undone all the same.
void recordRunKind(SqliteDatabase& db, qint64 run, RunKind kind);
RunKind runKindOf(const SqliteDatabase& db, qint64 run);
bool runExists(const SqliteDatabase& db, qint64 run);

} // namespace ostrilo
