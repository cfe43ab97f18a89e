// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/postpet_search.h"

#include "base/name_text.h"
#include "extraction/plugin_kind.h"

#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo {
namespace {

using Clock = std::chrono::steady_clock;

// EUC-JP has the kana of JIS X 0208 rows 4 and 5 at 0xA4 and 0xA5, each
// followed by its cell + 0xA0: enough for the three kind folders.
QByteArray eucJpKana(QStringView text) {
    QByteArray bytes;
    // お is U+304A, 9 past U+3041, and becomes A4 AA; プ is U+30D7, 0x36 past U+30A1, and becomes A5
    // D7. A character outside both ranges is dropped without a sign, so a kind name that used one
    // would need more than this function.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x3041 && u <= 0x3093)
            bytes.append(char(0xA4)).append(char(0xA1 + (u - 0x3041)));
        else if (u >= 0x30A1 && u <= 0x30F6)
            bytes.append(char(0xA5)).append(char(0xA1 + (u - 0x30A1)));
    }
    return bytes;
}

// Built once, on first use, with up to three spellings of each kind side by side: UTF-8, CP932 and
// EUC-JP. Names are compared as raw bytes, since a folder's name on disk does not tell its
// encoding.
const QList<QByteArray>& kindFolderNames() {
    static const QList<QByteArray> names = [] {
        QList<QByteArray> all;
        for (const std::string_view folder : KindFolders) {
            const QString kind = QString::fromUtf8(folder.data(), qsizetype(folder.size()));
            if (all.contains(kind.toUtf8()))
                continue;
            all.append(kind.toUtf8());
            all.append(cp932FromText(kind).value_or(QByteArray()));
            all.append(eucJpKana(kind));
        }
        return all;
    }();
    return names;
}

// Device and inode together name a folder whichever path led to it, which a comparison of paths
// could not do.
struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId& other) const { return device == other.device && inode == other.inode; }
};

// QSet finds this by the type's namespace. The leading :: in the body is needed to reach Qt's own
// overloads, which this name hides here.
size_t qHash(const FileId& id, size_t seed = 0) {
    return ::qHash(std::make_pair(quint64(id.device), quint64(id.inode)), seed);
}

// realpath allocates the result itself when given a null buffer, hence the free. Empty when the
// path does not resolve.
QByteArray resolvedBytes(const QByteArray& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.constData(), nullptr),
                                                               &std::free);
    return resolved ? QByteArray(resolved.get()) : QByteArray();
}

// The byte after the root must be a slash: with the root /p/drive_c, the path /p/drive_c2/x starts
// with the same bytes but lies outside. Both paths must be resolved already, as ".." is not
// interpreted.
bool isInside(const QByteArray& path, const QByteArray& root) {
    return path == root || (path.startsWith(root) && path.size() > root.size() && path[root.size()] == '/');
}

// One search of one drive_c. run keeps a queue of folders with their depths, and readFolder
// decides for each whether it is a find or a source of further folders. The folders seen are kept
// for the life of the object, so a second run on it would find nothing.
class DriveSearch {
public:
    DriveSearch(const QByteArray& driveC, int depth, Clock::time_point deadline,
                const std::atomic<bool>* stop)
        : root_(driveC), depth_(depth), deadline_(deadline), stop_(stop) {}

    // The PostPet folders found; false when the time ran out or a stop came.
    bool run(QList<QByteArray>& found) {
        std::deque<std::pair<QByteArray, int>> waiting{{root_, 0}};
        while (!waiting.empty()) {
            // Tested once per folder: a folder being read is finished first, and what was found
            // before stays in `found`.
            if (Clock::now() > deadline_ || (stop_ && stop_->load()))
                return false;
            // Moved out into variables of its own before pop_front destroys the queue's element.
            auto [folder, depth] = std::move(waiting.front());
            waiting.pop_front();
            QList<QByteArray> subfolders;
            // The root has depth 0. With a limit of 6, folders at depth 6 are still read for kind
            // names, but their subfolders are not queued. When a folder is a find, the subfolders
            // gathered so far are dropped.
            if (readFolder(folder, depth < depth_, subfolders))
                found.append(folder);
            else
                for (QByteArray& sub : subfolders)
                    waiting.emplace_back(std::move(sub), depth + 1);
        }
        return true;
    }

private:
    // True when the folder holds a kind folder; otherwise its subfolders to
    // search, when `descend`. A folder read before, or that cannot be read,
    // holds nothing.
    bool readFolder(const QByteArray& folder, bool descend, QList<QByteArray>& subfolders) {
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || seen_.contains({st.st_dev, st.st_ino})) {
            ::close(fd);
            return false;
        }
        // Noted before the entries are read, so a link leading back here, even to the root, ends
        // at the test above.
        seen_.insert({st.st_dev, st.st_ino});
        // From here the stream owns the descriptor and closedir closes it; only the failing paths
        // close it by hand.
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return false;
        }
        bool holdsKind = false;
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArrayView name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            // Kind names are looked at even at the deepest level, where other entries are passed
            // over without a further call.
            const bool kind = kindFolderNames().contains(name);
            if (!kind && !descend)
                continue;
            unsigned char type = entry->d_type;
            // Some file systems do not report the type of an entry. The link itself is examined,
            // not its target, so that it still goes through the check for links below.
            if (type == DT_UNKNOWN) {
                struct stat entrySt {};
                if (::fstatat(::dirfd(dir), entry->d_name, &entrySt, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                type = S_ISDIR(entrySt.st_mode) ? DT_DIR : S_ISLNK(entrySt.st_mode) ? DT_LNK : DT_REG;
            }
            QByteArray path = folder + '/' + name.toByteArray();
            if (type == DT_LNK) {
                // Only a link that stays inside this drive_c: Wine links the
                // user's folders out of it, and z: leads to the whole disk.
                path = resolvedBytes(path);
                struct stat target {};
                if (path.isEmpty() || !isInside(path, root_) || ::stat(path.constData(), &target) != 0 ||
                    !S_ISDIR(target.st_mode))
                    continue;
            } else if (type != DT_DIR) {
                continue;
            }
            if (kind) {
                // One kind folder is enough, so the remaining entries need not be read.
                holdsKind = true;
                break;
            }
            subfolders.append(std::move(path));
        }
        ::closedir(dir);
        return holdsKind;
    }

    // Must be a resolved path, because isInside compares it with the resolved targets of links.
    const QByteArray root_;
    const int depth_;
    const Clock::time_point deadline_;
    const std::atomic<bool>* stop_;
    QSet<FileId> seen_;
};

} // namespace

bool isKindFolderName(QByteArrayView name) {
    return kindFolderNames().contains(name);
}

PostPetSearchResult searchForPostPet(const QList<WinePrefix>& prefixes, const PostPetSearchLimits& limits,
                                     const std::atomic<bool>* stop) {
    PostPetSearchResult result;
    result.prefixes = prefixes;
    // One deadline for all the prefixes together: a slow one leaves less time for those after it.
    const Clock::time_point deadline = Clock::now() + limits.budget;
    for (const WinePrefix& prefix : prefixes) {
        const QByteArray driveC = resolvedBytes(bytesFromText(prefix.path) + "/drive_c");
        // A prefix without a reachable drive_c is passed over and does not make the result
        // incomplete.
        if (driveC.isEmpty())
            continue;
        QList<QByteArray> folders;
        const bool whole = DriveSearch(driveC, limits.depth, deadline, stop).run(folders);
        // readdir gives no fixed order; sorting makes the list the same from one search to the
        // next.
        std::sort(folders.begin(), folders.end());
        const QList<WineDrive> drives = folders.isEmpty() ? QList<WineDrive>() : wineDrives(prefix.path);
        for (const QByteArray& folder : folders) {
            const QString text = textFromBytes(folder);
            result.found.append({prefix, text, windowsPath(drives, text)});
        }
        // Tested after the folders were added, so the finds of an interrupted search are kept. The
        // prefixes after it are not searched.
        if (!whole) {
            result.complete = false;
            break;
        }
    }
    return result;
}

QString foundFolderLabel(const FoundPostPet& found) {
    // The three texts go into a single arg call, so a "%1" inside a folder's name is not taken for
    // a place to fill.
    return QStringLiteral("%1 · %2 — %3")
        .arg(found.prefix.tool, displayText(found.prefix.name),
             displayText(found.windowsFolder.isEmpty() ? found.folder : found.windowsFolder));
}

PostPetSearch::PostPetSearch(QObject* parent) : QObject(parent) {}

PostPetSearch::~PostPetSearch() {
    // The flag must be set before the wait, or the wait would last until the search ended by
    // itself. The wait is needed because the thread reads stop_ in this object.
    stop_ = true;
    if (thread_)
        thread_->wait();
}

bool PostPetSearch::isRunning() const {
    return running_;
}

bool PostPetSearch::start(const WinePlaces& places, const PostPetSearchLimits& limits) {
    if (running_)
        return false;
    // The previous thread has signalled its end but may not have quite ended, and a QThread must
    // not be destroyed while it runs, which the reset below could do.
    if (thread_)
        thread_->wait();
    running_ = true;
    stop_ = false;
    // Shared by the two lambdas: the search fills it on its thread, and result_ is touched only
    // after that thread has finished. The places and limits are captured by value, as the caller's
    // may be gone by then.
    auto result = std::make_shared<PostPetSearchResult>();
    thread_.reset(QThread::create([this, places, limits, result] {
        *result = searchForPostPet(findWinePrefixes(places), limits, &stop_);
    }));
    // The thread's own finished signal comes on this object's thread once
    // the search is done; the result is handed over there, and the search
    // counts as running until then.
    connect(thread_.get(), &QThread::finished, this, [this, result] {
        // The result and the flag are set before the signal, so a slot connected to it sees the
        // new result and a search no longer running.
        result_ = *result;
        running_ = false;
        emit finished();
    });
    thread_->start(QThread::LowPriority);
    return true;
}

} // namespace ostrilo
