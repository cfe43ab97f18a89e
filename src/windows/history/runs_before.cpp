// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/history/runs_before.h"

#include "history/journal.h"

namespace ostrilo {
namespace {

constexpr qint64 kRunsAtOnce = 1000;

} // namespace

qint64 countRunsBefore(const Journal& journal, const QDateTime& when) {
    // Every run is looked at: a clock set back may have given a later run an
    // earlier time.
    qint64 count = 0;
    for (qint64 offset = 0;; offset += kRunsAtOnce) {
        const std::vector<JournalRun> runs = journal.runs(offset, kRunsAtOnce);
        for (const JournalRun& run : runs)
            if (run.when < when)
                ++count;
        if (qint64(runs.size()) < kRunsAtOnce)
            return count;
    }
}

} // namespace ostrilo
