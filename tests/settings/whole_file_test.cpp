// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "base/file_descriptor.h"
#include "settings/in_place_setup.h"
#include "settings/whole_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>

namespace ostrilo {
namespace {

using test::HomeAt;

constexpr char kMarkName[] = "user.ostrilo.write-in-place";

WriteStep stepToDieAt = WriteStep::Done;

void dieAtChosenStep(WriteStep step) {
    if (step == stepToDieAt)
        ::raise(SIGKILL);
}

bool hasMark(const QString& path) {
    return ::getxattr(QFile::encodeName(path).constData(), kMarkName, nullptr, 0) >= 0;
}

void setMark(const QString& path, const QByteArray& value) {
    ASSERT_EQ(::setxattr(QFile::encodeName(path).constData(), kMarkName, value.constData(),
                         size_t(value.size()), 0),
              0);
}

QByteArray digest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

const QByteArray kOld = "[General]\nDLPATH=/a longer old path\nSHPATH=/s\n";
const QByteArray kNew = "[General]\nDLPATH=/new\n";
// What a write in place of kNew over kOld leaves when it is cut short before
// the file is cut to its size.
const QByteArray kTorn = kNew + kOld.mid(kNew.size());

// A settings file in a folder that takes no new file (every write goes in
// place) or in one that does (every write goes beside and is renamed).
class WholeFileTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(home));
        test::setMode(home, 0777);
    }
    void TearDown() override { test::setMode(folder, 0755); }

    QByteArray path() const { return QFile::encodeName(file); }

    // In a child process acting as an ordinary user, killed at `step`.
    void killedAt(WriteStep step, const std::function<bool()>& work) {
        const pid_t child = test::forkAsAUser([&] {
            qputenv("HOME", QFile::encodeName(home));
            stepToDieAt = step;
            watchWriteSteps(dieAtChosenStep);
            return work();
        });
        ASSERT_GE(child, 0);
        const int status = test::statusOf(child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    }
    void writeKilledAt(WriteStep step, const QByteArray& old, const QByteArray& fresh, bool inPlace) {
        test::setMode(folder, 0755);
        test::writeBytes(file, old);
        test::makeWritableOnlyInPlace(dir.path(), folder, file);
        if (!inPlace)
            test::setMode(folder, 0777);
        killedAt(step, [&] { return replaceFileContents(path(), fresh) == FileReplaceResult::Replaced; });
    }
    // The file left torn by a write in place of kNew over kOld.
    void tear() {
        writeKilledAt(WriteStep::Truncate, kOld, kNew, true);
        ASSERT_EQ(test::readBytes(file), kTorn);
        ASSERT_TRUE(hasMark(file));
    }

    QTemporaryDir dir;
    const QString folder = dir.path() + "/settings", home = dir.path() + "/home";
    const QString file = folder + "/Vennick.ini";
};

// Killed at each step of each way of writing, the file reads as the old text
// or the new one, and after that read holds exactly that text, unmarked.
TEST_F(WholeFileTest, AWriteKilledAtAnyStepLeavesTheOldTextOrTheNew) {
    const struct {
        const char* what;
        QByteArray old;
        QByteArray fresh;
    } texts[] = {
        {"longer", "[General]\nDLPATH=/old\n", "[General]\nDLPATH=/a longer new path\nSHPATH=/s\n"},
        {"shorter", kOld, kNew},
    };
    const struct {
        bool inPlace;
        WriteStep step;
        bool longerIsNew;
        bool shorterIsNew;
    } steps[] = {
        {false, WriteStep::SideFile, false, false}, {false, WriteStep::SideWrite, false, false},
        {false, WriteStep::Rename, false, false},   {false, WriteStep::Done, true, true},
        {true, WriteStep::Mark, false, false},      {true, WriteStep::Reserve, false, false},
        {true, WriteStep::Write, false, false},     {true, WriteStep::Truncate, true, false},
        {true, WriteStep::Sync, true, true},        {true, WriteStep::DropMark, true, true},
        {true, WriteStep::Done, true, true},
    };
    for (const auto& text : texts) {
        for (const auto& s : steps) {
            const std::string what = std::string(text.what) + (s.inPlace ? ", in place" : ", beside") +
                                     ", step " + std::to_string(int(s.step));
            writeKilledAt(s.step, text.old, text.fresh, s.inPlace);
            const bool isNew = text.what == std::string("longer") ? s.longerIsNew : s.shorterIsNew;
            const QByteArray expected = isNew ? text.fresh : text.old;
            EXPECT_EQ(readRegularFile(path()), expected) << what;
            EXPECT_EQ(test::readBytes(file), expected) << what;
            EXPECT_FALSE(hasMark(file)) << what;
            EXPECT_EQ(test::filesBelow(home), QStringList()) << what;
        }
    }
}

// A read that mends a torn file and is killed doing it leaves the mend to the
// next read.
TEST_F(WholeFileTest, AMendKilledAtAnyStepIsMadeByTheNextRead) {
    for (const WriteStep step : {WriteStep::Mend, WriteStep::DropMendedMark}) {
        tear();
        test::setMode(file, 0666);
        killedAt(step, [&] { return readRegularFile(path()).has_value(); });
        EXPECT_EQ(readRegularFile(path()), kOld) << int(step);
        EXPECT_EQ(test::readBytes(file), kOld) << int(step);
        EXPECT_FALSE(hasMark(file)) << int(step);
    }
}

// The mark travels with the file and speaks only of the bytes beside it: a
// file is mended where it is exactly a byte-wise mix of the two texts, and
// every other text is the user's, read as it stands.
TEST_F(WholeFileTest, ATornFileIsMendedOnlyWhileItIsAMixOfTheTwoTexts) {
    const QByteArray edited = "[General]\nDLPATH=/edited by hand\n";
    const QString elsewhere = dir.path() + "/elsewhere";
    QDir().mkpath(elsewhere);
    const auto replaceByRename = [&](const QByteArray& bytes, bool keepAttributes) {
        test::setMode(folder, 0755);
        const QString beside = folder + "/.Vennick.ini.tmp";
        test::writeBytes(beside, bytes);
        if (keepAttributes) {
            ASSERT_EQ(QProcess::execute("cp", {"--attributes-only", "--preserve=xattr", file, beside}), 0);
        }
        ASSERT_EQ(::rename(QFile::encodeName(beside).constData(), path().constData()), 0);
    };
    const struct {
        const char* what;
        // Changes the torn file, and gives the file to read then.
        std::function<QString()> since;
        QByteArray reads;
    } table[] = {
        {"nothing", [&] { return file; }, kOld},
        {"an editor saving in place",
         [&] {
             test::writeBytes(file, edited);
             return file;
         },
         edited},
        {"the old text typed back by hand",
         [&] {
             test::writeBytes(file, kOld);
             return file;
         },
         kOld},
        {"a backup copied over it with cp",
         [&] {
             const QString backup = elsewhere + "/backup.ini";
             test::writeBytes(backup, edited);
             EXPECT_EQ(QProcess::execute("cp", {backup, file}), 0);
             return file;
         },
         edited},
        {"an editor saving by rename",
         [&] {
             replaceByRename(edited, false);
             return file;
         },
         edited},
        {"a sync tool replacing it, attributes and all",
         [&] {
             replaceByRename(edited, true);
             return file;
         },
         edited},
        {"a sync tool bringing the torn bytes back, attributes and all",
         [&] {
             replaceByRename(kTorn, true);
             return file;
         },
         kOld},
        {"a home copied with cp -a",
         [&] {
             EXPECT_EQ(QProcess::execute("cp", {"-a", folder, elsewhere + "/copied"}), 0);
             return elsewhere + "/copied/Vennick.ini";
         },
         kOld},
    };
    for (const auto& c : table) {
        tear();
        const QString reading = c.since();
        EXPECT_EQ(readRegularFile(QFile::encodeName(reading)), c.reads) << c.what;
        EXPECT_EQ(test::readBytes(reading), c.reads) << c.what;
        EXPECT_FALSE(hasMark(reading)) << c.what;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Vennick.ini"}) << c.what;
        QDir(elsewhere + "/copied").removeRecursively();
    }
}

// Another program holding the file's lock stops no read: a torn file reads
// as its old text, left for a read that holds the lock to mend. A write gives
// up at once.
TEST_F(WholeFileTest, AnotherProgramsLockStopsNoReadAndAWriteGivesUp) {
    tear();
    test::setMode(file, 0666);
    {
        const FileDescriptor other(::open(path().constData(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::flock(other.get(), LOCK_EX), 0);
        EXPECT_EQ(readRegularFile(path()), kOld);
        EXPECT_EQ(test::readBytes(file), kTorn);
        EXPECT_EQ(replaceFileContents(path(), "[General]\nDLPATH=/mine\n"), FileReplaceResult::Busy);
        EXPECT_EQ(test::readBytes(file), kTorn);
    }
    EXPECT_EQ(readRegularFile(path()), kOld);
    EXPECT_EQ(test::readBytes(file), kOld);
    EXPECT_FALSE(hasMark(file));
}

// Where the file system takes no mark that large, nothing is written in
// place: the file keeps its text, and the reason names the folder.
TEST_F(WholeFileTest, AWriteInPlaceWithoutRoomForTheMarkIsRefused) {
    // Past the largest extended attribute Linux takes on any file system.
    const QByteArray old = "[General]\nDLPATH=" + QByteArray(40000, 'o') + "\n";
    const QByteArray fresh = "[General]\nDLPATH=" + QByteArray(40000, 'n') + "\n";
    test::writeBytes(file, old);
    test::makeWritableOnlyInPlace(dir.path(), folder, file);
    const pid_t child = test::forkAsAUser(
        [&] { return replaceFileContents(path(), fresh) == FileReplaceResult::NoSafeWriteInPlace; });
    EXPECT_EQ(test::statusOf(child), 0);
    EXPECT_EQ(test::readBytes(file), old);
    EXPECT_FALSE(hasMark(file));
    EXPECT_TRUE(replaceFailureReason(FileReplaceResult::NoSafeWriteInPlace, path()).contains(folder));
}

// What the last release left: its mark on the file (a record of the two
// texts' digests and of a copy's path) and its copy of both texts in the
// user's cache folder.
class LastReleaseTest : public WholeFileTest {
protected:
    QString cacheFolder() const {
        const HomeAt at(home);
        return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/ostrilo";
    }
    QString copyPath() const { return cacheFolder() + "/kept-" + digest(path()).left(32) + ".old"; }
    QByteArray header(const QByteArray& old, const QByteArray& fresh) const {
        struct stat info;
        EXPECT_EQ(::stat(path().constData(), &info), 0);
        return "ostrilo write in place 1\ndevice " + QByteArray::number(quint64(info.st_dev)) + "\ninode " +
               QByteArray::number(quint64(info.st_ino)) + "\nmode " +
               QByteArray::number(info.st_mode & 07777) + "\nsince " +
               QByteArray::number(qint64(::time(nullptr))) + "\nold " + QByteArray::number(old.size()) + ' ' +
               digest(old) + "\nnew " + QByteArray::number(fresh.size()) + ' ' + digest(fresh) + '\n';
    }
    void leaveCopy(const QByteArray& old, const QByteArray& fresh) {
        test::writeBytes(copyPath(), header(old, fresh) + '\n' + old + fresh);
    }
    void leaveMark(const QByteArray& old, const QByteArray& fresh, const QString& copy) {
        setMark(file, header(old, fresh) + "copy " + QFile::encodeName(copy));
    }
};

TEST_F(LastReleaseTest, ItsLeftoversMendOnlyItsOwnTearAndRemoveNothingElse) {
    const QByteArray edited = "[General]\nDLPATH=/mended by hand\n";
    const QString thesis = home + "/Documents/thesis.txt";
    const struct {
        const char* what;
        QByteArray file;
        bool mark, copy;
        QString markedCopy;
        QByteArray reads;
    } table[] = {
        {"torn, marked, its copy kept", kTorn, true, true, copyPath(), kOld},
        {"torn, its copy kept, no mark taken", kTorn, false, true, {}, kOld},
        {"mended by hand since, its copy kept", edited, true, true, copyPath(), edited},
        {"mended by hand after a cache cleaner", edited, true, false, copyPath(), edited},
        {"written whole, its copy never dropped", kNew, true, true, copyPath(), kNew},
        {"a mark naming a file of the user's", edited, true, false, thesis, edited},
        {"a mark naming a file of the user's, torn", kTorn, true, false, thesis, kTorn},
    };
    QDir().mkpath(home + "/Documents");
    QDir().mkpath(cacheFolder());
    for (const auto& c : table) {
        test::writeBytes(thesis, "years of work");
        test::writeBytes(cacheFolder() + "/notes.txt", "not ours");
        test::writeBytes(copyPath() + ".new-abcd1234", "left by a kill");
        test::writeBytes(file, c.file);
        if (c.copy)
            leaveCopy(kOld, kNew);
        if (c.mark)
            leaveMark(kOld, kNew, c.markedCopy);
        {
            const HomeAt reading(home);
            EXPECT_EQ(readRegularFile(path()), c.reads) << c.what;
        }
        EXPECT_EQ(test::readBytes(file), c.reads) << c.what;
        EXPECT_FALSE(hasMark(file)) << c.what;
        EXPECT_EQ(test::readBytes(thesis), "years of work") << c.what;
        EXPECT_EQ(QDir(cacheFolder()).entryList(QDir::Files), QStringList{"notes.txt"}) << c.what;
    }
}

} // namespace
} // namespace ostrilo
