// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ostrilo {

// One file to remove, as the installed list shows it.
struct RemovalRequest {
    QString destination;
    // For "everything one archive installed": that archive's write of the
    // file; the file is left when it is now another run's or nobody's.
    std::optional<qint64> ofWrite;
    // The bytes (digest) the user agreed to remove though they are changed
    // since their run or not Ostrilo's; other bytes found there are left.
    std::optional<QString> agreedDigest;
    QString kindFolder; // empty for a snack copy in the store folder
};

// What a removal did with one file.
struct RemovalStep {
    enum class Outcome {
        Removed,        // the file is gone; kept in the journal
        EarlierBack,    // the file is kept in the journal and the one it replaced is back
        NeedsAgreement, // changed since its run or not Ostrilo's, and not agreed to: left
        Gone,           // no file stood there: nothing to do
        OtherRunsFile,  // now another run's or nobody's: left in place
        Failed          // could not be done (reason); the file is in place or kept and recorded
    };
    QString destination;
    Outcome outcome = Outcome::Failed;
    QString reason;
    // The run the file is credited to: for NeedsAgreement, changed since that
    // run (none: not Ostrilo's); for OtherRunsFile, now that run's (none:
    // nobody's).
    std::optional<qint64> writerRun;
    // For Failed: whether the file still stands as it was (else the change
    // happened and is recorded, to be undone like any other).
    bool leftInPlace = true;
};

struct RemovalResult {
    qint64 run = 0; // the removal's run; 0 when it changed nothing
    std::vector<RemovalStep> steps;
    // True when every file asked for is removed or was gone already.
    bool complete() const;
};

// What putting one snack back from the store folder did.
struct PutBackStep {
    enum class Outcome {
        PutBack,   // the copy stands in おやつ again
        NameTaken, // a file of that name is in おやつ: left alone
        Failed     // could not be done (reason); おやつ is as it was
    };
    QString storeCopy;
    Outcome outcome = Outcome::Failed;
    QString reason;
};

struct PutBackResult {
    qint64 run = 0; // 0 when nothing was put back
    std::vector<PutBackStep> steps;
};

// For the tests that kill a removal part way: called at each step of the
// removal of one file. "kept" once its bytes are kept and the removal is
// recorded as under way; "changing" before the file goes or the earlier one
// is put back through `partial` (empty when the file simply goes); "changed"
// once that is done, before it is recorded.
using RemovalStepWatch = void (*)(const char* step, const QString& partial);
void watchRemovalSteps(RemovalStepWatch watch);

} // namespace ostrilo
