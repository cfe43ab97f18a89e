// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrilo::test {

// Runs `work` in a child process acting as an ordinary user (root writes
// into any folder, so root's child becomes nobody); the child ends with
// status 0 when `work` returns true, 1 when it returns false.
inline pid_t forkAsAUser(const std::function<bool()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::getuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        ::_exit(work() ? 0 : 1);
    }
    return child;
}

inline int statusOf(pid_t child) {
    int status = -1;
    return ::waitpid(child, &status, 0) == child ? status : -1;
}

inline void setMode(const QString& path, mode_t mode) {
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// A folder that takes no new file, holding `file` that anyone may write: a
// write there goes in place. `top` is the temporary folder around it all.
inline void makeWritableOnlyInPlace(const QString& top, const QString& folder, const QString& file) {
    setMode(top, 0755);
    setMode(file, 0666);
    setMode(folder, 0555);
}

// HOME decides the cache folder, where the last release kept the old text of
// a write in place.
class HomeAt {
public:
    explicit HomeAt(const QString& home) : old_(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(home)); }
    ~HomeAt() { qputenv("HOME", old_); }
    HomeAt(const HomeAt&) = delete;
    HomeAt& operator=(const HomeAt&) = delete;

private:
    QByteArray old_;
};

} // namespace ostrilo::test
