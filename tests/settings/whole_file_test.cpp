// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "settings/whole_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrilo {
namespace {

InPlaceStep stepToDieAt = InPlaceStep::Done;

void dieAtChosenStep(InPlaceStep step) {
    if (step == stepToDieAt)
        ::raise(SIGKILL);
}

// HOME decides the cache folder, where a write in place keeps the old text.
class HomeAt {
public:
    explicit HomeAt(const QString& home) : old_(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(home)); }
    ~HomeAt() { qputenv("HOME", old_); }
    HomeAt(const HomeAt&) = delete;
    HomeAt& operator=(const HomeAt&) = delete;

private:
    QByteArray old_;
};

// A folder that takes no new file, holding a file that can be written: the
// write goes in place. Killed at each of its steps, the file reads as the old
// text or the new one, and after that read holds exactly that text.
TEST(WholeFileTest, AWriteInPlaceKilledAtAnyStepLeavesTheOldTextOrTheNew) {
    const struct {
        const char* what;
        QByteArray old;
        QByteArray fresh;
    } texts[] = {
        {"longer", "[General]\nDLPATH=/old\n", "[General]\nDLPATH=/a longer new path\nSHPATH=/s\n"},
        {"shorter", "[General]\nDLPATH=/a longer old path\nSHPATH=/s\n", "[General]\nDLPATH=/new\n"},
    };
    const std::pair<InPlaceStep, bool> steps[] = {
        {InPlaceStep::KeepCopy, false}, {InPlaceStep::Reserve, false}, {InPlaceStep::Write, false},
        {InPlaceStep::Truncate, false}, {InPlaceStep::Sync, false},    {InPlaceStep::DropCopy, false},
        {InPlaceStep::Done, true},
    };
    for (const auto& text : texts) {
        for (const auto& [step, isNew] : steps) {
            const std::string what = std::string(text.what) + ", step " + std::to_string(int(step));
            QTemporaryDir dir;
            const QString folder = dir.path() + "/settings", home = dir.path() + "/home";
            const QString file = folder + "/Vennick.ini";
            ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(home));
            test::writeBytes(file, text.old);
            ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
            ::chmod(QFile::encodeName(home).constData(), 0777);
            ::chmod(QFile::encodeName(file).constData(), 0666);
            ::chmod(QFile::encodeName(folder).constData(), 0555);

            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Root writes into any folder: the child is an ordinary user.
                if (::getuid() == 0 &&
                    (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                    ::_exit(3);
                qputenv("HOME", QFile::encodeName(home));
                stepToDieAt = step;
                watchInPlaceSteps(dieAtChosenStep);
                replaceFileContents(QFile::encodeName(file), text.fresh);
                ::_exit(2);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << what << ": status " << status;

            const HomeAt sameHome(home);
            const QByteArray expected = isNew ? text.fresh : text.old;
            EXPECT_EQ(readRegularFile(QFile::encodeName(file)), expected) << what;
            EXPECT_EQ(test::readBytes(file), expected) << what;
            EXPECT_EQ(test::filesBelow(home + "/.qttest/cache/ostrilo"), QStringList()) << what;
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        }
    }
}

} // namespace
} // namespace ostrilo
