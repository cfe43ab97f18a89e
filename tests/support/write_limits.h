// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace ostrilo::test {

// Makes every write that would take a file past `bytes` fail, as a full disk
// does, for the length of the object. SIGXFSZ is ignored meanwhile, so the
// write reports EFBIG instead of ending the process. Only the soft limit
// moves, which any user may put back.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

// Root passes every permission check; for the length of the object the
// checks apply, as root by acting as the unprivileged user `nobody`.
class PermissionsApply {
public:
    PermissionsApply() : wasRoot_(geteuid() == 0) {
        if (wasRoot_ && (setegid(kNobody) != 0 || seteuid(kNobody) != 0))
            std::abort();
    }
    ~PermissionsApply() {
        if (wasRoot_ && (seteuid(0) != 0 || setegid(0) != 0))
            std::abort();
    }
    PermissionsApply(const PermissionsApply&) = delete;
    PermissionsApply& operator=(const PermissionsApply&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool wasRoot_;
};

} // namespace ostrilo::test
