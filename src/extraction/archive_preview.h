// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extraction/plugin_kind.h"
#include "history/journal.h"

#include <QDateTime>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrilo {

class ArchiverLibrary;
class PreviewScratch;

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
    // Worked out by previewEffects(); none before, or when the run would
    // not write the file.
    std::optional<WriteEffect> target;
    std::optional<WriteEffect> storeCopy; // the snack's copy, when asked for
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

// What one pass over an archive's entries shares: the folder that entries
// whose bytes must be compared are extracted into, one at a time, made when
// the first is; what stands at the kind folders and the store folder, looked
// at once a pass rather than once for each of thousands of entries; and who
// the journal says wrote the files there.
class PreviewPass {
public:
    // `cacheFolder`: where the scratch folder is made; empty, or when it
    // cannot be made, a file of the entry's size and CRC-32 counts as
    // replaced. `recorded`: whether the run keeps a history (a writable
    // journal); it refuses to replace what the history cannot keep.
    PreviewPass(QString cacheFolder, bool recorded, JournalWriters writers);
    ~PreviewPass();
    PreviewPass(const PreviewPass&) = delete;
    PreviewPass& operator=(const PreviewPass&) = delete;

    const PreviewScratch* scratch();
    bool recorded() const { return recorded_; }
    const JournalWriters& writers() const { return writers_; }
    // Something stands at the path that is no folder: a file, a link to
    // one, a dangling link.
    bool standsAsNoFolder(const QString& path);
    bool isFolder(const QString& path);

private:
    QString cacheFolder_;
    bool scratchTried_ = false;
    std::unique_ptr<PreviewScratch> scratch_;
    bool recorded_;
    JournalWriters writers_;
    std::map<QString, bool> standsAsNoFolder_;
    std::map<QString, bool> isFolder_;
};

// Who the journal says wrote the files a run into `folders` could replace;
// none without a journal, or when it cannot be read (the effects are sure
// all the same). On the journal's thread, before a pass.
JournalWriters writersFor(const Journal* journal, const PreviewFolders& folders);

// What extracting the entry as guessed would do in the folders, by the
// run's own rules: the file it would write, found by the library's rule;
// whether what stands there is the same (sizes first, then the listed
// CRC-32 against the file's, then bytes, read only when both match and only
// for an entry within kPictureLimit), other, or something the run would
// refuse to write over, with the run's words; and the run that wrote what
// stands there. A file is read only for what is asked of it: its CRC-32
// when of the entry's size, its SHA-256 when some run wrote at its place.
// Reads the library and the files, never a journal, and so may run off the
// window's thread.
void previewEffects(const ArchivePreview& preview, PreviewEntry& entry, const PreviewFolders& folders,
                    const ArchiverLibrary& library, PreviewPass& pass);

// The folder name a kind's entries go into, as text.
QString kindFolderText(PluginKind kind);

} // namespace ostrilo
