// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/archive_preview_scratch.h"

#include "base/name_text.h"
#include "base/paths.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ostrilo {
namespace {

// "preview-PID-XXXXXX", as mkdtemp fills the X's in.
const QRegularExpression kOwnName(QStringLiteral("^preview-([1-9][0-9]{0,9})-[A-Za-z0-9]{6}$"));
// What QTemporaryDir made before each copy had a folder of its own.
const QRegularExpression kEarlierName(QStringLiteral("^preview-[A-Za-z0-9]{6}$"));

bool processLives(qint64 pid) {
    return pid > 0 && pid <= INT32_MAX && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Whether a folder of this copy's naming has no living maker. Its lock is
// taken when free and dropped only with the folder.
bool ownFolderIsStale(const QByteArray& folder, qint64 pid, int& lock) {
    lock = ::open((folder + "/.lock").constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0)
        return errno == ENOENT && !processLives(pid);
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0)
        return true;
    ::close(lock);
    lock = -1;
    return false;
}

// A folder of the earlier naming with nothing written in it for a day: an
// earlier version held it for the few seconds of one extraction.
bool earlierFolderIsStale(const QString& folder) {
    const QDateTime dayAgo = QDateTime::currentDateTimeUtc().addDays(-1);
    if (QFileInfo(folder).lastModified().toUTC() > dayAgo)
        return false;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().lastModified().toUTC() > dayAgo)
            return false;
    }
    return true;
}

} // namespace

std::unique_ptr<PreviewScratch> PreviewScratch::make(const QString& cache) {
    if (!QDir().mkpath(cache))
        return nullptr;
    QByteArray path = bytesFromText(cache) + "/preview-" + QByteArray::number(qint64(::getpid())) + "-XXXXXX";
    if (!::mkdtemp(path.data()))
        return nullptr;
    const int lock =
        ::open((path + "/.lock").constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if (lock >= 0)
            ::close(lock);
        QDir(textFromBytes(path)).removeRecursively();
        return nullptr;
    }
    return std::unique_ptr<PreviewScratch>(new PreviewScratch(textFromBytes(path), lock));
}

PreviewScratch::~PreviewScratch() {
    // Removed while still locked: no cleaner takes it for stale meanwhile.
    QDir(path_).removeRecursively();
    ::close(lock_);
}

int removeStalePreviewFolders(const QString& cache) {
    int removed = 0;
    const QStringList names =
        QDir(cache).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QString folder = cache + QLatin1Char('/') + name;
        const QByteArray path = bytesFromText(folder);
        if (!isRealFolder(folder))
            continue;
        const QRegularExpressionMatch own = kOwnName.match(name);
        if (own.hasMatch()) {
            int lock = -1;
            if (ownFolderIsStale(path, own.captured(1).toLongLong(), lock) &&
                QDir(folder).removeRecursively())
                ++removed;
            if (lock >= 0)
                ::close(lock);
        } else if (kEarlierName.match(name).hasMatch() && earlierFolderIsStale(folder) &&
                   QDir(folder).removeRecursively()) {
            ++removed;
        }
    }
    return removed;
}

} // namespace ostrilo
