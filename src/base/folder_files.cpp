#include "base/folder_files.h"

#include "base/name_text.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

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

QStringList listEntries(const QString& folder, unsigned char direntType, mode_t statType) {
    QStringList names;
    DIR* dir = ::opendir(bytesFromText(folder).constData());
    if (!dir)
        return names;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' || !hasType(dirFd, entry, direntType, statType))
            continue;
        names.append(textFromBytes(entry->d_name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

} // namespace

QStringList listFolderFiles(const QString& folder) {
    return listEntries(folder, DT_REG, S_IFREG);
}

QStringList listSubfolders(const QString& folder) {
    return listEntries(folder, DT_DIR, S_IFDIR);
}

} // namespace ostrilo
