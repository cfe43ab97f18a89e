// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extraction/archive_preview.h"
#include "history/journal_writers.h"

#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ostrilo {

class ArchiverLibrary;
class Journal;
class PreviewScratch;

// What one pass over an archive's entries shares: the folder that entries
// whose bytes must be compared are extracted into, one at a time, made when
// the first is; what stands at the kind folders and the store folder, looked
// at once a pass rather than once for each of thousands of entries; and who
// the journal says wrote the files there. Used by one thread at a time.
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

// The same for every entry of `entries` (the preview's, or a copy of them),
// in order, as fast as two threads allow: a thread of its own looks at the
// files standing where the library says the entries go while this one asks
// the library, which serves one call at a time. `settled(end)` is called in
// this thread each time the entries before `end` are known. Stops after the
// entry under way once `stop` (may be null) is set.
void previewAllEffects(const ArchivePreview& preview, std::vector<PreviewEntry>& entries,
                       const PreviewFolders& folders, const ArchiverLibrary& library, PreviewPass& pass,
                       const std::atomic<bool>* stop, const std::function<void(std::size_t end)>& settled);

} // namespace ostrilo
