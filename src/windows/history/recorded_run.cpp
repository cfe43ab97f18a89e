// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/history/recorded_run.h"

#include "history/journal.h"

namespace ostrilo {

bool isRecorded(const Journal& journal, qint64 runNumber) {
    return !journal.files(runNumber).empty();
}

} // namespace ostrilo
