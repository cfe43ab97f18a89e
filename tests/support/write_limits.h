// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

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

    // Gives a folder and everything in it to the user the checks apply to:
    // `nobody` when root, while an ordinary user owns what it made already.
    static void handOver(const std::filesystem::path& folder) {
        if (geteuid() != 0)
            return;
        const auto give = [](const std::filesystem::path& path) {
            if (::lchown(path.c_str(), kNobody, kNobody) != 0)
                std::abort();
        };
        give(folder);
        for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
            give(item.path());
    }

private:
    static constexpr uid_t kNobody = 65534;
    bool wasRoot_;
};

// Takes the write permissions from a folder and everything in it for the
// length of the object, then gives the owner's back. With PermissionsApply
// nobody may write there, root included, whoever owns the files.
class WritesTaken {
public:
    explicit WritesTaken(std::filesystem::path folder) : folder_(std::move(folder)) {
        change(std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                   std::filesystem::perms::others_write,
               std::filesystem::perm_options::remove);
    }
    ~WritesTaken() { change(std::filesystem::perms::owner_write, std::filesystem::perm_options::add); }
    WritesTaken(const WritesTaken&) = delete;
    WritesTaken& operator=(const WritesTaken&) = delete;

private:
    void change(std::filesystem::perms perms, std::filesystem::perm_options how) const {
        std::filesystem::permissions(folder_, perms, how);
        for (const auto& item : std::filesystem::recursive_directory_iterator(folder_))
            if (!item.is_symlink())
                std::filesystem::permissions(item.path(), perms, how);
    }

    std::filesystem::path folder_;
};

} // namespace ostrilo::test
