// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "extraction/archive_preview_scratch.h"
#include "support/odd_names.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace ostrilo {
namespace {

// A copy of the program that made its folder and wrote into it, then was
// killed: the folder it leaves.
QString folderOfKilledCopy(const QString& cache) {
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const std::unique_ptr<PreviewScratch> scratch = PreviewScratch::make(cache);
        const QByteArray path = scratch ? scratch->path().toUtf8() : QByteArray();
        if (scratch && QDir().mkpath(scratch->path() + "/entry-abcdef"))
            test::writeBytes(scratch->path() + "/entry-abcdef/big.bmp", QByteArray(4096, 'x'));
        (void)!::write(pipe[1], path.constData(), std::size_t(path.size()));
        ::close(pipe[1]);
        ::raise(SIGKILL);
    }
    ::close(pipe[1]);
    QByteArray path;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        path.append(buffer, n);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    return QString::fromUtf8(path);
}

void makeOld(const QString& path) {
    const struct utimbuf times { ::time(nullptr) - 3 * 86400, ::time(nullptr) - 3 * 86400 };
    ::utime(QFile::encodeName(path).constData(), &times);
}

TEST(PreviewScratchTest, AKilledCopysFolderGoesAndNothingElse) {
    test::ScratchDir root;
    const QString cache = root.path() + "/cache";
    const QString killed = folderOfKilledCopy(cache);
    ASSERT_FALSE(killed.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(killed + "/entry-abcdef/big.bmp"));

    // This copy's own folder, alive and locked.
    std::unique_ptr<PreviewScratch> live = PreviewScratch::make(cache);
    ASSERT_TRUE(live);
    QDir().mkpath(live->path() + "/entry-ghijkl");
    test::writeBytes(live->path() + "/entry-ghijkl/readme.txt", "being read");
    // A folder of this naming whose maker lives, killed before it made its
    // lock: perhaps still making it.
    const QString unlockedButLiving = cache + QString("/preview-%1-Zz9Zz9").arg(::getpid());
    QDir().mkpath(unlockedButLiving);
    // The same of a process that is gone: pid numbers this high are not given.
    const QString unlockedAndGone = cache + "/preview-2147483646-Aa1Aa1";
    QDir().mkpath(unlockedAndGone);
    // What the version before left: one untouched for days, one just made.
    const QString earlierOld = cache + "/preview-Qw3rTy";
    QDir().mkpath(earlierOld);
    test::writeBytes(earlierOld + "/dog.pac", "old");
    makeOld(earlierOld + "/dog.pac");
    makeOld(earlierOld);
    const QString earlierNew = cache + "/preview-As4dFg";
    QDir().mkpath(earlierNew);
    test::writeBytes(earlierNew + "/cat.pac", "new");
    // Not ours: other names, a file of our naming, a link to a folder of
    // the user's named like ours.
    QDir().mkpath(cache + "/thumbnails");
    QDir().mkpath(cache + "/preview-1-abc");
    test::writeBytes(cache + "/preview-99-AbCdEf", "a file");
    test::ScratchDir users;
    test::writeBytes(users.path() + "/thesis.txt", "keep me");
    ASSERT_TRUE(QFile::link(users.path(), cache + "/preview-98-AbCdEf"));

    EXPECT_EQ(removeStalePreviewFolders(cache), 3);
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_FALSE(QFileInfo::exists(unlockedAndGone));
    EXPECT_FALSE(QFileInfo::exists(earlierOld));
    EXPECT_EQ(test::readBytes(live->path() + "/entry-ghijkl/readme.txt"), "being read");
    for (const QString& kept :
         {unlockedButLiving, earlierNew, cache + "/thumbnails", cache + "/preview-1-abc",
          cache + "/preview-99-AbCdEf", cache + "/preview-98-AbCdEf"})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    EXPECT_EQ(test::readBytes(users.path() + "/thesis.txt"), "keep me");

    // Its maker removes its own folder as it ends.
    const QString livePath = live->path();
    live.reset();
    EXPECT_FALSE(QFileInfo::exists(livePath));
}

} // namespace
} // namespace ostrilo
