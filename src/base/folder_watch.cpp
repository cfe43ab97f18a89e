// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/folder_watch.h"

#include "base/name_text.h"

#include <QSocketNotifier>
#include <cstring>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrilo {
namespace {

constexpr std::uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr std::uint32_t kGoneEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;

bool isFolderAt(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

FolderWatch::FolderWatch(QObject* parent)
    : QObject(parent), events_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (events_.get() < 0)
        return;
    notifier_ = new QSocketNotifier(events_.get(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &FolderWatch::readEvents);
}

FolderWatch::~FolderWatch() {
    // Before its descriptor is closed.
    delete notifier_;
}

void FolderWatch::watch(const QString& folder) {
    folder_ = bytesFromText(folder);
    arm();
}

void FolderWatch::disarm() {
    if (folderWatch_ >= 0)
        ::inotify_rm_watch(events_.get(), folderWatch_);
    folderWatch_ = -1;
    for (const Step& step : steps_)
        ::inotify_rm_watch(events_.get(), step.watch);
    steps_.clear();
}

// The folder's own watch does not see it go while something, such as the
// process's current directory, still holds it: the folders above it do see
// the name leave. Each is watched before the next is looked for, so that
// nothing can come or go unseen in between.
void FolderWatch::arm() {
    disarm();
    if (events_.get() < 0 || !folder_.startsWith('/'))
        return;
    QByteArray path = "/";
    for (const QByteArray& next : folder_.split('/')) {
        if (next.isEmpty())
            continue;
        const int watch =
            ::inotify_add_watch(events_.get(), path.constData(), kNameEvents | kGoneEvents | IN_ONLYDIR);
        if (watch >= 0)
            steps_.append({watch, next});
        path += (path.endsWith('/') ? "" : "/") + next;
        if (!isFolderAt(path))
            return;
    }
    folderWatch_ =
        ::inotify_add_watch(events_.get(), path.constData(), kNameEvents | kGoneEvents | IN_ONLYDIR);
}

void FolderWatch::readEvents() {
    bool folderChanged = false;
    bool rearm = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t size = ::read(events_.get(), buffer, sizeof buffer);
        if (size <= 0)
            break;
        for (ssize_t at = 0; at < size;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const QByteArray name(event.len > 0 ? buffer + at + sizeof event : "");
            at += static_cast<ssize_t>(sizeof event + event.len);
            if (event.mask & IN_Q_OVERFLOW) {
                // Events were lost, those of the path's folders perhaps among them.
                rearm = true;
            } else if (event.wd == folderWatch_ && folderWatch_ >= 0) {
                folderChanged = true;
                rearm = rearm || (event.mask & kGoneEvents);
            } else {
                for (const Step& step : steps_)
                    if (event.wd == step.watch)
                        rearm = rearm || (event.mask & kGoneEvents) || name == step.next;
            }
        }
    }
    if (rearm)
        arm();
    if (folderChanged || rearm)
        emit changed();
}

} // namespace ostrilo
