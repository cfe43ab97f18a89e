// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/journal_writers.h"

namespace ostrilo {

// Remembers which writer left which bytes at each destination, so that a digest can be credited to
// its writer. The first one added for a digest stays, so writes have to be added newest first.
void JournalWriters::add(const QString& destination, const QString& digest, const JournalWriter& writer) {
    std::vector<Left>& left = byDestination_[destination];
    // Only the newest write of the same bytes names them.
    for (const Left& newer : left)
        if (newer.digest == digest)
            return;
    left.push_back({digest, writer});
}

// True whatever bytes were left there: with only digest A added, this holds while writerOf for
// digest B gives nothing.
bool JournalWriters::anyAt(const QString& destination) const {
    return byDestination_.contains(destination);
}

std::optional<JournalWriter> JournalWriters::writerOf(const QString& destination,
                                                      const QString& digest) const {
    const auto found = byDestination_.constFind(destination);
    if (found == byDestination_.cend())
        return std::nullopt;
    for (const Left& left : *found)
        if (left.digest == digest)
            return left.writer;
    return std::nullopt;
}

} // namespace ostrilo
