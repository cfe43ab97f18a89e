// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/folder_files.h"

#include "base/name_text.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace ostrilo {
namespace {

// The directory read usually tells the type; only links and file systems
// that do not report it need a stat of their own.
bool hasType(int dirFd, const dirent* entry, unsigned char direntType, mode_t statType) {
    if (entry->d_type == direntType)
        return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    return ::fstatat(dirFd, entry->d_name, &st, 0) == 0 && (st.st_mode & S_IFMT) == statType;
}

// Sorted by what the user reads, so that a name in code page 932 stands
// among the others as it is shown rather than after them all; names shown
// alike keep an order by their bytes.
QStringList sortedAsShown(const QStringList& names) {
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names)
        // Most names are shown as they are: no copy is made for them.
        keyed.emplace_back(carriesRawBytes(name) ? displayText(name) : name, name);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const int shown = a.first.compare(b.first, Qt::CaseInsensitive);
        return shown != 0 ? shown < 0 : a.second < b.second;
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (auto& [shown, name] : keyed)
        sorted.append(std::move(name));
    return sorted;
}

// Nothing when the folder cannot be read.
std::optional<QStringList> listEntries(const QString& folder, unsigned char direntType, mode_t statType) {
    DIR* dir = ::opendir(bytesFromText(folder).constData());
    if (!dir)
        return std::nullopt;
    QStringList names;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' || !hasType(dirFd, entry, direntType, statType))
            continue;
        names.append(textFromBytes(entry->d_name));
    }
    ::closedir(dir);
    return sortedAsShown(names);
}

} // namespace

QStringList listFolderFiles(const QString& folder) {
    return readFolderFiles(folder).value_or(QStringList());
}

std::optional<QStringList> readFolderFiles(const QString& folder) {
    return listEntries(folder, DT_REG, S_IFREG);
}

QStringList listSubfolders(const QString& folder) {
    return listEntries(folder, DT_DIR, S_IFDIR).value_or(QStringList());
}

} // namespace ostrilo
