// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/paths.h"

#include "base/exception.h"
#include "base/name_text.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo {

// Builds, tests and compares paths, and moves the process between folders. Text becomes bytes
// through bytesFromText before a system call and returns through textFromBytes. The tests answer
// false for empty text and for a failed call alike, whereas changeDirectory throws with the errno
// mapped by inOutCodeForErrno.
QString joinPath(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

bool pathExists(const QString& path) {
    return !path.isEmpty() && ::access(bytesFromText(path).constData(), F_OK) == 0;
}

bool isFolder(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(bytesFromText(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRealFolder(const QString& path) {
    struct stat st {};
    // lstat does not follow a link in the last part of the path, so a link to a folder gives false
    // here but true in isFolder.
    return !path.isEmpty() && ::lstat(bytesFromText(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

int inOutCodeForErrno(int error) {
    switch (error) {
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
        return 5;
    default:
        // An errno without a case of its own passes through unchanged.
        return error;
    }
}

void changeDirectory(const QString& folder) {
    // chdir("") fails with ENOENT, which is what the empty text should give.
    if (::chdir(bytesFromText(folder).constData()) != 0)
        throw EInOutError(inOutCodeForErrno(errno));
}

QString currentFolder() {
    // Without a buffer getcwd() allocates one as long as the path needs.
    const std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
    return path ? textFromBytes(path.get()) : QString();
}

// Only the text is compared: "/a" and "/a/" differ, as do a link and its target.
bool sameFolderName(const QString& a, const QString& b) {
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

bool isReadableFile(const QString& path) {
    const QByteArray bytes = bytesFromText(path);
    struct stat st {};
    // access() checks against the real user and group of the process, not the effective ones.
    return !path.isEmpty() && ::stat(bytes.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(bytes.constData(), R_OK) == 0;
}

} // namespace ostrilo
