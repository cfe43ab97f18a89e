// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/installed_listing.h"

#include "base/folder_files.h"
#include "base/name_text.h"
#include "base/paths.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <sys/stat.h>

namespace ostrilo {
namespace {

// The journal keeps a destination as the run joined it; the same file
// reached through "a//b" or "a/./b" is one file.
QString samePathKey(const QString& path) {
    // Works on the text alone and never asks the disk, so it also serves a destination that is
    // gone, and a symbolic link and its target stay two keys.
    return QDir::cleanPath(path);
}

// Groups the writes by cleaned destination and puts each group in ascending id order, oldest
// first. The writes may come in any order, and both the file list and the archive list take their
// chains from here, so they agree on what happened at a path.
QHash<QString, std::vector<LiveWrite>> chainsByPath(const std::vector<LiveWrite>& writes) {
    QHash<QString, std::vector<LiveWrite>> chains;
    for (const LiveWrite& write : writes)
        chains[samePathKey(write.destination)].push_back(write);
    for (std::vector<LiveWrite>& chain : chains)
        std::sort(chain.begin(), chain.end(),
                  [](const LiveWrite& a, const LiveWrite& b) { return a.id < b.id; });
    return chains;
}

// GuessKind expects the size as a listing spells it, hence the number turned into text. It throws
// on a size word that is no number; catching everything here means one odd file cannot end the
// whole listing.
std::optional<PluginKind> guessedKind(const QString& name, qint64 size) {
    try {
        const std::optional<KindGuess> guess =
            GuessKind(bytesFromText(name).toStdString(), std::to_string(size));
        if (guess)
            return guess->kind;
    } catch (...) {
        // A size is always a number; a name the guess cannot read has no kind.
    }
    return std::nullopt;
}

void appendFolder(std::vector<InstalledFile>& files, const QString& folderPath, const QString& shownFolder,
                  bool storeCopy, const QHash<QString, std::vector<LiveWrite>>& chains) {
    for (const QString& name : listFolderFiles(folderPath)) {
        InstalledFile file;
        file.path = joinPath(folderPath, name);
        file.folder = shownFolder;
        file.storeCopy = storeCopy;
        file.name = name;
        struct stat st {};
        // A file that cannot be examined, such as one removed since the folder was read, is still
        // listed, with size 0 and no valid date. The kind guessed below then rests on that 0.
        if (::stat(bytesFromText(file.path).constData(), &st) == 0) {
            file.size = st.st_size;
            file.modified = QDateTime::fromSecsSinceEpoch(st.st_mtime);
        }
        file.kind = guessedKind(name, file.size);
        // Empty for a file the journal has no live write of, such as one the user put there by
        // hand.
        file.chain = chains.value(samePathKey(file.path));
        files.push_back(std::move(file));
    }
}

} // namespace

// Unlike the guess for a file on disk, this needs no size: the recorded folder settles snack and
// guest, and only the room folder needs the name as well. There "TZL01.pac" is a treasure and
// "myroom.pac" a room. Any other folder gives no kind.
std::optional<PluginKind> writtenKind(const LiveWrite& write) {
    // Must come first: a run records a store copy with an empty kind folder, which none of the
    // folder tests below would match.
    if (write.storeCopy)
        return PluginKind::Snack;
    for (const PluginKind kind : {PluginKind::Snack, PluginKind::Guest})
        if (write.kindFolder ==
            QString::fromUtf8(kindFolder(kind).data(), qsizetype(kindFolder(kind).size())))
            return kind;
    const QString name = write.destination.section(QLatin1Char('/'), -1);
    if (write.kindFolder != QString::fromUtf8(kindFolder(PluginKind::Room).data()))
        return std::nullopt;
    return name.startsWith(QLatin1String("tzl"), Qt::CaseInsensitive) ? PluginKind::Treasure
                                                                      : PluginKind::Room;
}

// Two kinds may share a folder, as rooms and treasures do. A name left in twice would make
// listInstalledFiles read that folder twice and show its files double.
QStringList kindFolderNames() {
    QStringList names;
    for (const std::string_view folder : KindFolders) {
        const QString name = QString::fromUtf8(folder.data(), qsizetype(folder.size()));
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

std::vector<InstalledFile> listInstalledFiles(const InstalledFolders& folders,
                                              const std::vector<LiveWrite>& writes) {
    const QHash<QString, std::vector<LiveWrite>> chains = chainsByPath(writes);
    std::vector<InstalledFile> files;
    if (!folders.postPetFolder.isEmpty())
        for (const QString& folder : kindFolderNames())
            appendFolder(files, joinPath(folders.postPetFolder, folder), folder, false, chains);
    if (!folders.storeFolder.isEmpty() && isFolder(folders.storeFolder)) {
        // The first kind folder is taken as the snack folder, so this depends on the order of
        // KindFolders. With no PostPet folder set the set stays empty, and every store copy counts
        // as missing from the snacks.
        QSet<QString> snacks;
        for (const InstalledFile& file : files)
            if (file.folder == kindFolderNames().front())
                snacks.insert(file.name);
        // Files from this position on are the store's; those before it keep notInSnacks at false.
        const std::size_t first = files.size();
        appendFolder(files, folders.storeFolder, folders.storeFolder, true, chains);
        for (std::size_t i = first; i < files.size(); ++i)
            files[i].notInSnacks = !snacks.contains(files[i].name);
    }
    return files;
}

std::vector<ArchiveInstall> archiveInstalls(const std::vector<LiveWrite>& writes) {
    const QHash<QString, std::vector<LiveWrite>> chains = chainsByPath(writes);
    // Pointers into the caller's vector, which stays unchanged during the call. Only install
    // writes start an entry, while the chains above hold the live writes of every run kind.
    std::vector<const LiveWrite*> installs;
    for (const LiveWrite& write : writes)
        if (write.runKind == RunKind::Install)
            installs.push_back(&write);
    std::sort(installs.begin(), installs.end(),
              [](const LiveWrite* a, const LiveWrite* b) { return a->id < b->id; });
    // Holds positions in the result rather than pointers, since appending may move its elements.
    // The positions hold only until the final reversal, which therefore comes after the loop.
    QHash<QString, std::size_t> byArchive;
    std::vector<ArchiveInstall> result;
    for (const LiveWrite* write : installs) {
        auto found = byArchive.constFind(write->archive);
        if (found == byArchive.constEnd()) {
            found = byArchive.insert(write->archive, result.size());
            result.push_back({write->archive, {}});
        }
        ArchiveWrite entry;
        entry.chain = chains.value(samePathKey(write->destination));
        // The chains were built from these same writes, so the search finds this one and the index
        // is within the chain, as ArchiveWrite::write() requires.
        const auto at = std::find_if(entry.chain.begin(), entry.chain.end(),
                                     [&](const LiveWrite& w) { return w.id == write->id; });
        entry.index = std::size_t(at - entry.chain.begin());
        result[*found].writes.push_back(std::move(entry));
    }
    // The latest install first: the archive a user just installed is on top.
    std::reverse(result.begin(), result.end());
    return result;
}

} // namespace ostrilo
