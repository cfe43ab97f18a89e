// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "history/journal.h"

#include <QtGlobal>
#include <cstdio>

class QTextStream;

namespace ostrilo {

// The history as the terminal shows it: one line per run, newest first,
// beginning with the run's number, then one indented line per file; a line
// saying there are none when there are none. Every name is printed by the
// terminal's rule (terminalText), so each file keeps to its one line.
void writeHistory(const Journal& journal, QTextStream& out);

// Takes the run back and writes what became of each of its files, or one
// line when the run had been taken back before. True when every file of
// the run is taken back.
bool writeUndo(Journal& journal, qint64 runNumber, QTextStream& out);

// "--history" and "--undo N" on the journal of the user's data folder, with
// no window: the exit status, 0 when all went well (for an undo, when every
// file of the run is taken back), 1 as well when `out` could not be written.
// Without a journal they create none.
int printHistory(std::FILE* out, std::FILE* err);
// An undo waits for a file another copy of the program holds within the
// limits of `wait`, saying on `err` that it waits; by default it says so
// after two seconds and gives up (exit 1) before two minutes are out.
int printUndo(qint64 runNumber, std::FILE* out, std::FILE* err, JournalWait wait = {});

} // namespace ostrilo
