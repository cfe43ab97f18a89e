// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/boxed_optional.h"
#include "extraction/plugin_kind.h"
#include "history/journal_writers.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace ostrilo {

class ArchiverLibrary;

// Where a run would put the entries, as the main window would start it.
struct PreviewFolders {
    QString postPetFolder;
    QString storeFolder;
    bool copySnacks = false;
};

// What one write of the run would do to the file at its destination.
struct WriteEffect {
    enum class Change {
        New,      // nothing stands there
        Same,     // the very same bytes stand there already
        Replaces, // something else stands there and would be replaced
    };
    QString destination;
    Change change = Change::New;
    // The run that wrote what stands there; none when no run did.
    std::optional<JournalWriter> writer;
};

struct PreviewEntry {
    std::string name; // as listed, the name the run extracts by
    std::string sizeWord;
    std::optional<qint64> size;
    QDateTime modified;         // invalid when the listing gives no time
    std::optional<quint32> crc; // the CRC-32 the listing gives, if any
    // The run's guess; none for an entry the run never asks about.
    std::optional<PluginKind> kind;
    // Why the run could not write this entry; empty when it could.
    QString problem;
    // Worked out by previewEffects() (preview_effects.h); none before, or
    // when the run would not write the file.
    BoxedOptional<WriteEffect> target;
    BoxedOptional<WriteEffect> storeCopy; // the snack's copy, when asked for
    // Why the run could not copy the snack; empty when it could.
    QString copyProblem;
    bool effectsKnown = false;
};

struct ArchivePreview {
    enum class Verdict {
        Accepted,   // the run would take it
        Refused,    // the run would refuse it, for `reason`
        Unreadable, // no file the program can read
    };
    QString archive;
    Verdict verdict = Verdict::Refused;
    // The run's own words for a refusal, and in `detail` why, where the
    // program can tell.
    QString reason;
    QString detail;
    std::vector<PreviewEntry> entries;
};

// Checks and lists the archive as the run does and guesses each entry's
// kind; quick, so that the entries can be shown at once. The effects are
// left to previewEffects(). `library` is null when it could not be loaded.
ArchivePreview readArchivePreview(const QString& archive, const PreviewFolders& folders,
                                  const ArchiverLibrary* library);

// The folder name a kind's entries go into, as text.
QString kindFolderText(PluginKind kind);

} // namespace ostrilo
