// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/provenance.h"

namespace ostrilo {
namespace {

// The newest install or put-back before `end` that left these bytes.
std::optional<std::size_t> newestWriteOf(const std::vector<LiveWrite>& chain, std::size_t end,
                                         const std::optional<QString>& bytes) {
    // No bytes means no file stood there. Without this return, an empty optional would equal the
    // empty `after` of a write that left no file, and that write would be credited.
    if (!bytes)
        return std::nullopt;
    // The test comes before the decrement, so the search runs from `end` - 1 down to 0: the write
    // at `end` is left out, and an `end` of 0 finds nothing.
    for (std::size_t i = end; i-- > 0;)
        if (chain[i].runKind != RunKind::Removal && chain[i].after == bytes)
            return i;
    return std::nullopt;
}

// The write the file at the end of the chain is credited to: the newest
// write, or, for a removal, the write whose file it brought back.
std::optional<std::size_t> creditedWrite(const std::vector<LiveWrite>& chain) {
    if (chain.empty())
        return std::nullopt;
    const std::size_t newest = chain.size() - 1;
    if (chain[newest].runKind != RunKind::Removal)
        return newest;
    // Example: write 0 installs d1, write 1 replaces it with d2, write 2 is a removal that leaves
    // d1. The search below 2 skips d2 and credits write 0. A removal that left no file credits
    // nothing.
    return newestWriteOf(chain, newest, chain[newest].after);
}

} // namespace

FileOrigin originOf(const std::vector<LiveWrite>& chain, const QString& digestNow) {
    FileOrigin origin;
    const std::optional<std::size_t> credited = creditedWrite(chain);
    // With nobody credited the defaults stand: Foreign, no writer, nothing replaced.
    if (!credited)
        return origin;
    const LiveWrite& writer = chain[*credited];
    origin.writer = writer;
    origin.state = writer.after == digestNow ? FileOrigin::State::Written : FileOrigin::State::Changed;
    if (writer.before) {
        // The search ends below the credited write, so that a write that left the same bytes it
        // found is not taken for its own predecessor.
        const std::optional<std::size_t> earlier = newestWriteOf(chain, *credited, writer.before);
        origin.replaced = earlier ? FileOrigin::Replaced::RunFile : FileOrigin::Replaced::ForeignFile;
        if (earlier)
            origin.replacedRun = chain[*earlier].run;
    }
    return origin;
}

WriteFate fateOf(const std::vector<LiveWrite>& chain, std::size_t index, const std::optional<QString>& now) {
    WriteFate fate;
    const std::optional<std::size_t> credited = creditedWrite(chain);
    // An empty `credited` equals no index, so a chain that ends in no file goes on to the loops
    // below.
    if (credited == index) {
        if (now)
            fate.state = *now == chain[index].after ? WriteFate::State::Installed : WriteFate::State::Changed;
        return fate;
    }
    // A later install wins over the removals around it: the file is that run's.
    for (std::size_t i = chain.size(); i-- > index + 1;)
        if (chain[i].runKind != RunKind::Removal) {
            // Counting down, this is the newest such write, even if several came after `index`.
            fate.state = WriteFate::State::Replaced;
            fate.byRun = chain[i].run;
            return fate;
        }
    // Counting up, the first removal after the write is named, not a later one.
    for (std::size_t i = index + 1; i < chain.size(); ++i)
        if (chain[i].runKind == RunKind::Removal) {
            fate.state = WriteFate::State::Removed;
            fate.byRun = chain[i].run;
            return fate;
        }
    // Reached only when no write follows `index`; the state is still Gone.
    return fate;
}

RemovalVerdict judgeRemoval(const std::vector<LiveWrite>& chain, const std::optional<QString>& now,
                            std::optional<qint64> ofWrite) {
    RemovalVerdict verdict;
    if (!now)
        return verdict;
    verdict.origin = originOf(chain, *now);
    const std::optional<LiveWrite>& writer = verdict.origin.writer;
    // A file with no credited writer fails this test too. It comes before the state is looked at,
    // so another write's file is never offered for asking.
    if (ofWrite && (!writer || writer->id != *ofWrite)) {
        verdict.kind = RemovalVerdict::Kind::NotThisWrites;
        return verdict;
    }
    if (verdict.origin.state != FileOrigin::State::Written) {
        verdict.kind = RemovalVerdict::Kind::Ask;
        return verdict;
    }
    verdict.kind = RemovalVerdict::Kind::Remove;
    // `writer` is set here, since originOf gives Written only together with a writer.
    verdict.comesBack = writer->before;
    return verdict;
}

} // namespace ostrilo
