// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <memory>

namespace ostrilo {

// Where the preview extracts an entry it reads: a folder of its own,
// "preview-PID-XXXXXX" in the cache folder, holding a lock file (".lock")
// that its maker keeps locked until it removes the folder; the entry goes
// into its "entry" subfolder, so no entry's name can stand for the lock. A
// copy that is killed leaves its folder behind, unlocked; the next start
// removes it. Nothing else in the cache folder is touched: not a link, not a
// file, not a folder of another name, not one whose maker still holds its
// lock.
class PreviewScratch {
public:
    // Makes a folder in `cache` (made when missing); null when it cannot.
    static std::unique_ptr<PreviewScratch> make(const QString& cache);
    // Removes the folder.
    ~PreviewScratch();
    PreviewScratch(const PreviewScratch&) = delete;
    PreviewScratch& operator=(const PreviewScratch&) = delete;

    const QString& path() const { return path_; }

private:
    PreviewScratch(QString path, int lock) : path_(std::move(path)), lock_(lock) {}

    QString path_;
    int lock_;
};

// Removes the folders in `cache` that copies killed before they could
// remove them left behind: a folder of the name above whose lock no one
// holds, or that has no lock file while no process of its number lives
// (its maker was killed before it made one). Also the folders the
// versions before this one left ("preview-XXXXXX"), held only for one
// entry's extraction, once nothing in them has changed for a day. Gives
// how many it removed.
int removeStalePreviewFolders(const QString& cache);

} // namespace ostrilo
