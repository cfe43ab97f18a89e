// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extraction/plugin_kind.h"
#include "history/live_write.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace ostrilo {

// The folders whose files the installed list shows: the kind folders of the
// PostPet folder, and the store folder of snack copies when one is set.
struct InstalledFolders {
    QString postPetFolder;
    QString storeFolder;
};

// One file that stands in those folders, with what the journal knows of its
// destination. Reading its bytes (for its digest) is left to the caller, as
// it takes time.
struct InstalledFile {
    QString path;
    QString folder;         // the kind folder's name; the store folder's path for a snack copy
    bool storeCopy = false; // in the store folder
    QString name;
    qint64 size = 0;
    QDateTime modified;
    std::optional<PluginKind> kind; // as a run would guess it from the name and size
    std::vector<LiveWrite> chain;   // the live writes at its path, oldest first
    bool notInSnacks = false;       // a store copy with no file of its name in おやつ
};

// The files, the kind folders' first and the store folder's last, each
// folder's by name. `writes` are the journal's live writes (any order).
std::vector<InstalledFile> listInstalledFiles(const InstalledFolders& folders,
                                              const std::vector<LiveWrite>& writes);

// One write of an install run, with the live writes of its destination.
struct ArchiveWrite {
    std::vector<LiveWrite> chain;
    std::size_t index = 0; // this write in `chain`
    const LiveWrite& write() const { return chain[index]; }
};

// What one archive installed: the writes of its live install runs.
struct ArchiveInstall {
    QString archive;
    std::vector<ArchiveWrite> writes; // in the order they were made
};

// The archives that installed something, the latest install first.
std::vector<ArchiveInstall> archiveInstalls(const std::vector<LiveWrite>& writes);

// The kind of plug-in a write installed, from its folder and name; a snack
// for a copy in the store folder.
std::optional<PluginKind> writtenKind(const LiveWrite& write);

// The kind folder's names, each once, in the order the list shows them.
QStringList kindFolderNames();

} // namespace ostrilo
