// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

namespace ostrilo {

class Journal;

// Whether the journal still holds the run: a run is recorded with its first
// file, so one without files was never made or has been forgotten since
// (perhaps by another copy of the program).
bool isRecorded(const Journal& journal, qint64 runNumber);

} // namespace ostrilo
