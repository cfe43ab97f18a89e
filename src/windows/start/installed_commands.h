// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extraction/installed_listing.h"

#include <QStringList>
#include <cstdio>

class QTextStream;

namespace ostrilo {

class Journal;

// The installed files as the terminal shows them, one line each: kind,
// folder, name, state and the number of the run the file is credited to
// ("-" for none), then, for a store copy with no file of its name in おやつ,
// that. Names go through the terminal's rule, so each file keeps to its one
// line. Reads every file that a run wrote, to tell its state.
void writeInstalled(const std::vector<InstalledFile>& files, QTextStream& out);

// Removes the files by the rules of every removal and writes what became of
// each: done on `out`, refused or failed on `err` with why. Files changed
// since their run or not Ostrilo's are removed only when `anyway`. False
// when any was refused or failed.
bool writeRemoval(Journal& journal, const InstalledFolders& folders, const QStringList& files, bool anyway,
                  QTextStream& out, QTextStream& err);

// "--installed" and "--remove [--force] FILE..." on the folders of the
// settings and the journal of the user's data folder: the exit status, 0
// when all went well.
int printInstalled(std::FILE* out, std::FILE* err);
int printRemoval(const QStringList& files, bool anyway, std::FILE* out, std::FILE* err);

} // namespace ostrilo
