// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "history/live_write.h"

#include <optional>
#include <vector>

namespace ostrilo {

// The live writes of one destination, oldest first: what the journal knows
// of the file that stands there. The bytes there now are given by digest,
// or nothing when no file stands there.

// Where the file that stands at a destination came from.
struct FileOrigin {
    enum class State {
        Written, // its bytes are what a live run wrote
        Changed, // a live run wrote it; its bytes differ now
        Foreign  // not written by Ostrilo
    };
    enum class Replaced {
        Nothing,    // nothing stood there before that run
        RunFile,    // the file a live run had written (replacedRun)
        ForeignFile // a file Ostrilo did not write
    };
    State state = State::Foreign;
    // The write the file is credited to, for Written and Changed. A removal
    // that brought an earlier file back credits that file's own write.
    std::optional<LiveWrite> writer;
    Replaced replaced = Replaced::Nothing;
    qint64 replacedRun = 0;
};

FileOrigin originOf(const std::vector<LiveWrite>& chain, const QString& digestNow);

// What became of one write of an archive, judged from its destination.
struct WriteFate {
    enum class State {
        Installed, // its bytes stand there
        Changed,   // its file stands there, changed since
        Replaced,  // a later run wrote the file again (byRun)
        Removed,   // a removal took it away (byRun)
        Gone       // no file stands there, and no run took it away
    };
    State state = State::Gone;
    qint64 byRun = 0;
};

WriteFate fateOf(const std::vector<LiveWrite>& chain, std::size_t index, const std::optional<QString>& now);

// What a removal of the file at a destination does, by the rules every
// removal follows: a file whose bytes a live run wrote goes back to what
// stood before that run; a changed file or one Ostrilo did not write goes
// only when the user agreed; removing one write's file (`ofWrite`, for
// "everything one archive installed") leaves a file that is now another
// run's or nobody's; no file is nothing to do.
struct RemovalVerdict {
    enum class Kind {
        Remove,       // the file's bytes are a live run's
        Ask,          // changed since its run, or not Ostrilo's
        Gone,         // no file stands there
        NotThisWrites // for `ofWrite`: the file is now another run's or nobody's
    };
    Kind kind = Kind::Gone;
    FileOrigin origin;
    // For Remove: the digest of the file that comes back, or nothing when
    // the file simply goes; Ask removes the file when agreed.
    std::optional<QString> comesBack;
};

RemovalVerdict judgeRemoval(const std::vector<LiveWrite>& chain, const std::optional<QString>& now,
                            std::optional<qint64> ofWrite);

} // namespace ostrilo
