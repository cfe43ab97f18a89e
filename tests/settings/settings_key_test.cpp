// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "base/exception.h"
#include "base/file_descriptor.h"
#include "base/name_text.h"
#include "settings/display_font.h"
#include "settings/in_place_setup.h"
#include "settings/settings_key.h"
#include "settings/settings_writer.h"
#include "settings/whole_file.h"
#include "support/odd_names.h"
#include "support/scoped_settings.h"
#include "support/write_limits.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace ostrilo {
namespace {

class SettingsKeyTest : public testing::Test {
protected:
    // Root reads whatever the mode, and a FIFO gives nothing without waiting.
    static QByteArray readBytesAsRoot(const QString& path) {
        return readRegularFile(QFile::encodeName(path)).value_or(QByteArray("(not a file)"));
    }
    void store(const QByteArray& ini) {
        QDir().mkpath(settings.folder());
        test::writeBytes(settings.file(), "[General]\n" + ini);
    }
    // A failed write names the value and the file.
    QString writeFailure(const QString& name) const {
        return QStringLiteral("'%1' の設定に失敗しました（%2）").arg(name, settings.file());
    }
    test::ScopedSettings settings;
};

TEST_F(SettingsKeyTest, WritesAndReadsTextMatchingNamesWithoutRegardToCase) {
    EXPECT_FALSE(SettingsKey().exists("DLPATH"));
    SettingsKey().write("DLPATH", QStringLiteral("/home/表 ソ/downloads"));
    EXPECT_TRUE(SettingsKey().exists("dlpath"));
    EXPECT_EQ(SettingsKey().read("DlPath"), QStringLiteral("/home/表 ソ/downloads"));
    SettingsKey().write("dlpath", "second");
    EXPECT_EQ(SettingsKey().read("DLPATH"), "second");
    EXPECT_EQ(QString::fromUtf8(test::readBytes(settings.file())).count("DLPATH", Qt::CaseInsensitive), 1);
    SettingsKey().write("SHPATH", QString());
    EXPECT_TRUE(SettingsKey().exists("SHPATH"));
    EXPECT_EQ(SettingsKey().read("SHPATH"), QString());
}

TEST_F(SettingsKeyTest, PathsInAnyEncodingComeBackByteForByte) {
    QTemporaryDir copies;
    int round = 0;
    for (const test::OddName& odd : test::oddNames()) {
        const QByteArray bytes = "/dl/" + odd.bytes;
        SettingsKey().write("DLPATH", textFromBytes(bytes));
        const QByteArray file = test::readBytes(settings.file());
        EXPECT_TRUE(file.contains("DLPATH=" + QByteArray(bytes).replace("\\", "\\\\") + "\n")) << odd.what;
        EXPECT_FALSE(file.contains("\xEF\xBF\xBD")) << odd.what << ": replacement character on disk";
        EXPECT_EQ(bytesFromText(SettingsKey().read("DLPATH")), bytes) << odd.what;
        // What is UTF-8 reads the same in QSettings.
        if (!carriesRawBytes(textFromBytes(bytes))) {
            const QString copy = copies.filePath(QString::number(++round) + ".ini");
            ASSERT_TRUE(QFile::copy(settings.file(), copy));
            EXPECT_EQ(QSettings(copy, QSettings::IniFormat).value("DLPATH").toString(), textFromBytes(bytes))
                << odd.what;
        }
    }
}

TEST_F(SettingsKeyTest, PathsThatAreNotUtf8ComeBackByteForByte) {
    const std::pair<const char*, QByteArray> table[] = {
        {"PPPATH", "/pp/\x82\xA0"},
        {"DLPATH", "/dl/\x95\x5C"},
        {"SHPATH", "/store/caf\xE9"},
        {"PPFLIST", "/lone\x80/ostrilo.cfg"},
    };
    for (const auto& [name, bytes] : table)
        SettingsKey().write(name, textFromBytes(bytes));
    const QByteArray file = test::readBytes(settings.file());
    for (const auto& [name, bytes] : table) {
        EXPECT_TRUE(file.contains(name + QByteArray("=") + bytes)) << name;
        EXPECT_EQ(bytesFromText(SettingsKey().read(name)), bytes) << name;
    }
    EXPECT_FALSE(file.contains("\xEF\xBF\xBD")) << "replacement character on disk";
}

// Files written by QSettings keep loading, and what we write QSettings reads.
TEST_F(SettingsKeyTest, TheIniFormatOfQSettingsHoldsBothWays) {
    const QString table[] = {
        "/plain/path",
        QStringLiteral("/home/表 ソ/ü"),
        " leading and trailing ",
        "semi;colon, comma = equals",
        "@at the start",
        "quote \" and back\\slash",
        "tab\tline\nend\rcarriage",
        "\x01"
        "0digit after an escape",
        "",
    };
    // QSettings keeps files it has read and takes one for unchanged when its
    // size and time are, so each reading of ours is a copy under a new name.
    QTemporaryDir copies;
    int round = 0;
    for (const QString& text : table) {
        {
            QSettings theirs(settings.file(), QSettings::IniFormat);
            theirs.setValue("PPPATH", text);
        }
        EXPECT_EQ(SettingsKey().read("PPPATH"), text) << text.toStdString();
        SettingsKey().write("DLPATH", text);
        const QString copy = copies.filePath(QString::number(++round) + ".ini");
        ASSERT_TRUE(QFile::copy(settings.file(), copy));
        EXPECT_EQ(QSettings(copy, QSettings::IniFormat).value("DLPATH").toString(), text)
            << text.toStdString();
    }
    EXPECT_EQ(test::readBytes(settings.file()).count("[General]"), 1);
}

TEST_F(SettingsKeyTest, DamagedFilesStillGiveTheirValues) {
    const std::pair<QByteArray, QString> table[] = {
        {"[General]\nDLPATH=a\\0b\n", "a"},
        {QByteArray("[General]\nDLPATH=a\0b\n", 22), "a"},
        {"\xEF\xBB\xBF[General]\nDLPATH=/marked\n", "/marked"},
        {"[General]\na stray line\nDLPATH=/after/stray\n", "/after/stray"},
        {"DLPATH=/before/any/section\n[Other]\nDLPATH=/elsewhere\n", "/before/any/section"},
        {"[General]\r\n; comment\r\nDLPATH = \"/quoted\" ; trailing comment\r\n", "/quoted"},
    };
    for (const auto& [file, text] : table) {
        QDir().mkpath(settings.folder());
        test::writeBytes(settings.file(), file);
        EXPECT_EQ(SettingsKey().read("DLPATH"), text) << file.toStdString();
        // A write changes that entry and nothing else.
        SettingsKey().write("SHPATH", "/s");
        SettingsKey().write("DLPATH", "/new");
        EXPECT_EQ(SettingsKey().read("DLPATH"), "/new");
        EXPECT_EQ(SettingsKey().read("SHPATH"), "/s");
        const QByteArray after = test::readBytes(settings.file());
        for (const QByteArray& kept : {QByteArray("\xEF\xBB\xBF"), QByteArray("a stray line"),
                                       QByteArray("; comment"), QByteArray("DLPATH=/elsewhere")})
            EXPECT_EQ(after.contains(kept), file.contains(kept)) << after.toStdString();
    }
}

TEST_F(SettingsKeyTest, ValuesThatAreNotTextAreRefusedByName) {
    store("NUMBER=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nLIST=a, b\nEMPTYLIST=@Invalid()\nFont=MS Gothic\n"
          "BYTES=@ByteArray(ab)\nNOBYTES=@ByteArray()\nSTRING=@Variant(\\0\\0\\0\\n\\0\\0\\0\\x4\\0x\\0y)\n");
    for (const char* name : {"NUMBER", "LIST", "BYTES"}) {
        try {
            SettingsKey().read(name);
            ADD_FAILURE() << name << " read as text";
        } catch (const ERegistryException& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' のﾃﾞｰﾀ型が不正です").arg(name));
        }
    }
    EXPECT_EQ(SettingsKey().read("EMPTYLIST"), QString());
    EXPECT_EQ(SettingsKey().read("NOBYTES"), QString());
    EXPECT_EQ(SettingsKey().read("STRING"), "xy");
    EXPECT_TRUE(SettingsKey().exists("FONT"));
    EXPECT_EQ(SettingsKey().read("FONT"), "MS Gothic");
}

TEST_F(SettingsKeyTest, RefusedWriteIsReportedByName) {
    // The settings folder would have to be made inside a plain file.
    test::writeBytes(settings.folder(), "a file where the folder belongs");
    try {
        SettingsKey().write("SHPATH", "/store");
        ADD_FAILURE() << "write reported as done";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.message(), writeFailure("SHPATH"));
    }
}

// A file that is there but cannot be read: each value reads as a failed read,
// nothing is written, and a FIFO holds nothing up.
TEST_F(SettingsKeyTest, AFileThatCannotBeReadIsReportedAndNeverOverwritten) {
    const QString outer = QFileInfo(settings.folder()).path();
    QFile::setPermissions(outer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    const struct {
        const char* what;
        std::function<void()> make;
    } table[] = {
        {"folder", [&] { QDir().mkpath(settings.file()); }},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(settings.file()).constData(), 0666), 0); }},
        {"mode 000",
         [&] {
             store("DLPATH=/kept\n");
             QFile::setPermissions(settings.file(), {});
         }},
    };
    for (const auto& c : table) {
        QDir(settings.folder()).removeRecursively();
        QDir().mkpath(settings.folder());
        c.make();
        const QByteArray before = readBytesAsRoot(settings.file());
        {
            const test::PermissionsApply asAUser;
            SettingsKey key;
            EXPECT_TRUE(key.exists("FONT")) << c.what;
            try {
                key.read("Font");
                ADD_FAILURE() << c.what << ": read";
            } catch (const ERegistryException& e) {
                EXPECT_EQ(e.message(), QStringLiteral("'Font' の取得に失敗しました")) << c.what;
            }
            EXPECT_THROW(key.write("PPFLIST", "/x"), ERegistryException) << c.what;
        }
        EXPECT_EQ(readBytesAsRoot(settings.file()), before) << c.what;
        EXPECT_EQ(QDir(settings.folder())
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList{"Vennick.ini"})
            << c.what;
    }
}

// Hand-edited last lines that would take a line appended after them in: the
// new value goes where it reads as itself, and every old value stays.
TEST_F(SettingsKeyTest, ANewValueNeverJoinsAnOpenLastLine) {
    const QByteArray table[] = {
        "DLPATH=C:\\dl\\",
        "FONT=\"IPAGothic",
        "FONT=a\\",
        "DLPATH=\\",
    };
    QTemporaryDir copies;
    int round = 0;
    for (const QByteArray& last : table) {
        store(last);
        const QByteArray before = test::readBytes(settings.file());
        const QString copyBefore = copies.filePath(QString::number(++round) + ".ini");
        ASSERT_TRUE(QFile::copy(settings.file(), copyBefore));
        const QString oldName = QString::fromLatin1(last.left(last.indexOf('=')));
        const QString oldValue = SettingsKey().read(oldName);
        SettingsKey().write("SHPATH", "/store");
        EXPECT_EQ(SettingsKey().read("SHPATH"), "/store") << last.toStdString();
        EXPECT_EQ(SettingsKey().read(oldName), oldValue) << last.toStdString();
        const QString copy = copies.filePath(QString::number(++round) + ".ini");
        ASSERT_TRUE(QFile::copy(settings.file(), copy));
        QSettings theirs(copy, QSettings::IniFormat);
        EXPECT_EQ(theirs.value("SHPATH").toString(), "/store") << test::readBytes(copy).toStdString();
        EXPECT_EQ(theirs.value(oldName), QSettings(copyBefore, QSettings::IniFormat).value(oldName))
            << test::readBytes(copy).toStdString();
    }
}

// A text the file cannot hold as it is fails, and the file keeps its bytes.
TEST_F(SettingsKeyTest, AValueThatWouldReadBackOtherwiseIsAFailedWrite) {
    store("DLPATH=/old\n");
    const QByteArray before = test::readBytes(settings.file());
    for (const QString& text : {QString(QChar(0xD800)), "a" + QString(QChar(0xDBFF)) + "b"}) {
        try {
            SettingsKey().write("DLPATH", text);
            ADD_FAILURE() << "a lone surrogate written";
        } catch (const ERegistryException& e) {
            EXPECT_EQ(e.message(), writeFailure("DLPATH"));
        }
        EXPECT_EQ(test::readBytes(settings.file()), before);
    }
}

// As QSettings refuses to write a file the user made read-only, so do we.
TEST_F(SettingsKeyTest, AReadOnlyFileIsNotReplaced) {
    store("DLPATH=/old\n");
    const QByteArray before = test::readBytes(settings.file());
    const QString outer = QFileInfo(settings.folder()).path();
    QFile::setPermissions(outer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    ::chmod(QFile::encodeName(settings.folder()).constData(), 0777);
    ::chmod(QFile::encodeName(settings.file()).constData(), 0444);
    {
        const test::PermissionsApply asAUser;
        EXPECT_EQ(SettingsKey().read("DLPATH"), "/old");
        try {
            SettingsKey().write("DLPATH", "/new");
            ADD_FAILURE() << "a read-only file replaced";
        } catch (const ERegistryException& e) {
            EXPECT_EQ(e.message(), writeFailure("DLPATH"));
        }
    }
    EXPECT_EQ(test::readBytes(settings.file()), before);
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(settings.file()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}

// Side files a crash left behind go at the next write: ours only, and never
// one a live writer holds, however long its write has taken.
TEST_F(SettingsKeyTest, DeadSideFilesOfOurNamingAreRemovedByTheNextWrite) {
    store("DLPATH=/old\n");
    const struct {
        const char* name;
        bool held;
        bool removed;
    } table[] = {
        {"Vennick.ini.new-abcd1234", false, true},      {"Vennick.ini.new-zz09zz09", false, true},
        {"Vennick.ini.new-abcd1234", true, false},      {"Vennick.ini.new-abcd123", false, false},
        {"Vennick.ini.new-ABCD1234", false, false},     {"Vennick.ini.new-abcd12345", false, false},
        {"Vennick.ini.new-abcd1234.bak", false, false}, {"ostrilo.cfg.new-abcd1234", false, false},
        {"Vennick.ini.old-abcd1234", false, false},
    };
    const auto makeAnHourOld = [](const QString& path) {
        test::writeBytes(path, "left behind");
        const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    for (const auto& c : table) {
        const QString path = settings.folder() + "/" + c.name;
        QDir(settings.folder()).remove(c.name);
        makeAnHourOld(path);
        const FileDescriptor writer(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
        if (c.held) {
            ASSERT_EQ(::flock(writer.get(), LOCK_EX), 0);
        }
        SettingsKey().write("DLPATH", "/new");
        EXPECT_EQ(QFile::exists(path), !c.removed) << c.name;
    }
    // A failed write removes nothing.
    makeAnHourOld(settings.folder() + "/Vennick.ini.new-abcd1234");
    EXPECT_THROW(SettingsKey().write("DLPATH", QString(QChar(0xD800))), ERegistryException);
    EXPECT_TRUE(QFile::exists(settings.folder() + "/Vennick.ini.new-abcd1234"));
}

// As QSettings does, a write follows a link to a missing file and makes that
// file; the link stays.
TEST_F(SettingsKeyTest, ALinkToAMissingFileIsWrittenThroughTheLink) {
    const struct {
        const char* what;
        QStringList links; // the settings file's link first, each naming the next
        QString target;
    } table[] = {
        {"relative", {"elsewhere/Vennick.ini"}, "elsewhere/Vennick.ini"},
        {"absolute", {settings.folder() + "/elsewhere/abs.ini"}, "elsewhere/abs.ini"},
        {"a chain", {"middle.ini", "elsewhere/end.ini"}, "elsewhere/end.ini"},
    };
    for (const auto& c : table) {
        QDir(settings.folder()).removeRecursively();
        QDir().mkpath(settings.folder() + "/elsewhere");
        QString from = settings.file();
        for (const QString& link : c.links) {
            ASSERT_EQ(::symlink(QFile::encodeName(link).constData(), QFile::encodeName(from).constData()), 0);
            from = QDir(settings.folder()).filePath(link);
        }
        SettingsKey().write("DLPATH", "/through");
        EXPECT_EQ(SettingsKey().read("DLPATH"), "/through") << c.what;
        EXPECT_TRUE(QFileInfo(settings.file()).isSymLink()) << c.what;
        EXPECT_EQ(test::readBytes(settings.folder() + "/" + c.target), "[General]\nDLPATH=/through\n")
            << c.what;
    }
}

namespace twoWriters {
int pausedPipe[2], goPipe[2], waitingPipe[2];

// The first writer stops between writing its text and cutting the file to
// its size, until the test lets it go on.
void pauseBeforeTruncating(WriteStep step) {
    char byte = 0;
    if (step == WriteStep::Truncate &&
        (::write(pausedPipe[1], &byte, 1) != 1 || ::read(goPipe[0], &byte, 1) != 1))
        ::_exit(4);
}

void tellWaiting() {
    const char byte = 0;
    if (::write(waitingPipe[1], &byte, 1) != 1)
        ::_exit(4);
}

// Writes as the window does: tried again while the file is busy.
bool writeUntilDone(const char* name, const char* value) {
    try {
        for (int tries = 0; tries < 5000; ++tries)
            if (SettingsKey().writeUnlessBusy(name, value) == SettingsKey::WriteResult::Written)
                return true;
    } catch (const Exception&) {
    }
    return false;
}
} // namespace twoWriters

// Two copies of the program write at once: the first writes in place and is
// stopped in the middle of it; the second finds the file busy, tries again,
// and makes its change to what the first left: its new text, or the old one
// put back when the first is killed there. Neither tears the file or loses a
// change.
TEST_F(SettingsKeyTest, TwoCopiesWritingAtOnceNeitherTearTheFileNorLoseAChange) {
    using namespace twoWriters;
    const struct {
        const char* what;
        bool killed;
        QByteArray after;
    } table[] = {
        {"the first goes on", false, "[General]\nDLPATH=/n\nSHPATH=/b\n"},
        {"the first is killed", true, "[General]\nDLPATH=/a longer old path\nSHPATH=/b\n"},
    };
    for (const auto& c : table) {
        test::setMode(settings.folder(), 0755);
        store("DLPATH=/a longer old path\nSHPATH=/old\n");
        test::makeWritableOnlyInPlace(QFileInfo(settings.folder()).path(), settings.folder(),
                                      settings.file());

        ASSERT_EQ(::pipe(pausedPipe), 0);
        ASSERT_EQ(::pipe(goPipe), 0);
        const pid_t first = test::forkAsAUser([&] {
            // Only the test's ends stay open, so that the pipes end with it.
            ::close(pausedPipe[0]);
            ::close(goPipe[1]);
            watchWriteSteps(pauseBeforeTruncating);
            return writeUntilDone("DLPATH", "/n");
        });
        ::close(pausedPipe[1]);
        char byte = 0;
        ASSERT_EQ(::read(pausedPipe[0], &byte, 1), 1)
            << c.what << ": the first writer did not reach its pause";

        ASSERT_EQ(::pipe(waitingPipe), 0);
        const pid_t second = test::forkAsAUser([&] {
            for (int fd : {pausedPipe[0], goPipe[0], goPipe[1], waitingPipe[0]})
                ::close(fd);
            watchLockWaits(tellWaiting);
            return writeUntilDone("SHPATH", "/b");
        });
        ::close(waitingPipe[1]);
        // One byte when the second writer waits; none when it ends without.
        const ssize_t waited = ::read(waitingPipe[0], &byte, 1);
        if (c.killed)
            ::kill(first, SIGKILL);
        else
            EXPECT_EQ(::write(goPipe[1], &byte, 1), 1) << c.what;
        const int firstStatus = test::statusOf(first);
        EXPECT_TRUE(c.killed ? WIFSIGNALED(firstStatus) : firstStatus == 0) << c.what << ": " << firstStatus;
        EXPECT_EQ(test::statusOf(second), 0) << c.what;
        for (int fd : {pausedPipe[0], goPipe[0], goPipe[1], waitingPipe[0]})
            ::close(fd);

        EXPECT_EQ(waited, 1) << c.what << ": the second writer did not wait for the first";
        EXPECT_EQ(test::readBytes(settings.file()), c.after) << c.what;
    }
    test::setMode(settings.folder(), 0755);
}

// Two copies changing different values as fast as they can, by rename and
// in place: every change of each lands, and the last of each stays.
TEST_F(SettingsKeyTest, TwoCopiesWritingManyTimesLoseNoValue) {
    for (const bool inPlace : {false, true}) {
        test::setMode(settings.folder(), 0755);
        store("");
        test::makeWritableOnlyInPlace(QFileInfo(settings.folder()).path(), settings.folder(),
                                      settings.file());
        if (!inPlace)
            test::setMode(settings.folder(), 0777);
        const auto copy = [](const char* name) {
            return test::forkAsAUser([name] {
                for (int i = 0; i < 100; ++i)
                    if (!twoWriters::writeUntilDone(name, QByteArray::number(i).constData()))
                        return false;
                return true;
            });
        };
        const pid_t one = copy("DLPATH"), other = copy("SHPATH");
        EXPECT_EQ(test::statusOf(one), 0) << inPlace;
        EXPECT_EQ(test::statusOf(other), 0) << inPlace;
        EXPECT_EQ(SettingsKey().read("DLPATH"), "99") << inPlace;
        EXPECT_EQ(SettingsKey().read("SHPATH"), "99") << inPlace;
    }
    test::setMode(settings.folder(), 0755);
}

// Another program holding the file's lock: every value still reads, a write
// gives up at once, and the window's writer waits with the last value given
// for each name, says so once, and writes them when the file is free.
TEST_F(SettingsKeyTest, AnotherProgramsLockStopsNoReadAndHoldsNoWriteForLong) {
    store("DLPATH=/old\nFont=IPAGothic\n");
    {
        const FileDescriptor other(
            ::open(QFile::encodeName(settings.file()).constData(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::flock(other.get(), LOCK_EX), 0);
        EXPECT_EQ(SettingsKey().read("Font"), "IPAGothic");
        EXPECT_EQ(SettingsKey().writeUnlessBusy("DLPATH", "/x"), SettingsKey::WriteResult::Busy);
        try {
            SettingsKey().write("DLPATH", "/x");
            ADD_FAILURE() << "a write reported as made";
        } catch (const ERegistryException& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("'DLPATH' の設定に失敗しました（")));
            EXPECT_TRUE(e.message().contains(settings.file()));
        }

        SettingsWriter writer;
        QStringList notices;
        QObject::connect(&writer, &SettingsWriter::heldUp,
                         [&](const QString& notice) { notices.append(notice); });
        for (const char* typed : {"/n", "/ne", "/new"})
            writer.write("DLPATH", typed);
        writer.write("SHPATH", "/s");
        writer.retry();
        EXPECT_TRUE(writer.waiting());
        EXPECT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices.value(0).contains(settings.file()));
    }
    EXPECT_EQ(test::readBytes(settings.file()), "[General]\nDLPATH=/old\nFont=IPAGothic\n");
}

TEST_F(SettingsKeyTest, TheWindowsWriterWritesTheLastValuesOnceTheFileIsFree) {
    store("DLPATH=/old\n");
    SettingsWriter writer;
    int notices = 0;
    QObject::connect(&writer, &SettingsWriter::heldUp, [&] { ++notices; });
    {
        const FileDescriptor other(
            ::open(QFile::encodeName(settings.file()).constData(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::flock(other.get(), LOCK_EX), 0);
        for (const char* typed : {"/n", "/ne", "/new"})
            writer.write("DLPATH", typed);
        writer.write("SHPATH", "/s");
    }
    writer.retry();
    EXPECT_FALSE(writer.waiting());
    EXPECT_EQ(test::readBytes(settings.file()), "[General]\nDLPATH=/new\nSHPATH=/s\n");
    // Free again: written at once, and a later lock is said again.
    writer.write("SHPATH", "/t");
    EXPECT_EQ(SettingsKey().read("SHPATH"), "/t");
    const FileDescriptor other(::open(QFile::encodeName(settings.file()).constData(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(other.get(), LOCK_EX), 0);
    writer.write("SHPATH", "/u");
    EXPECT_EQ(notices, 2);
}

// Where the folder takes no new file and the file no mark, the write says
// which folder.
TEST_F(SettingsKeyTest, AWriteThatCannotBeMadeSafelyInPlaceNamesTheFolder) {
    store("DLPATH=" + QByteArray(40000, 'o') + "\n");
    const QByteArray before = test::readBytes(settings.file());
    test::makeWritableOnlyInPlace(QFileInfo(settings.folder()).path(), settings.folder(), settings.file());
    {
        const test::PermissionsApply asAUser;
        try {
            SettingsKey().write("DLPATH", QString(40000, 'n'));
            ADD_FAILURE() << "written in place without a mark";
        } catch (const ERegistryException& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("'DLPATH' の設定に失敗しました（")));
            EXPECT_TRUE(e.message().contains(settings.folder() + " ")) << e.message().toStdString();
        }
    }
    test::setMode(settings.folder(), 0755);
    EXPECT_EQ(test::readBytes(settings.file()), before);
}

// QSettings writes a text holding NUL in an '@String' form; it reads up to
// the NUL, as every value does.
TEST_F(SettingsKeyTest, TheFormsQSettingsWritesForTextAreText) {
    {
        QSettings theirs(settings.file(), QSettings::IniFormat);
        theirs.setValue("DLPATH", QString::fromUtf16(u"a\0b", 3));
        theirs.setValue("SHPATH", "@at");
    }
    ASSERT_TRUE(test::readBytes(settings.file()).contains("DLPATH=@String(a\\0"));
    EXPECT_EQ(SettingsKey().read("DLPATH"), "a");
    EXPECT_EQ(SettingsKey().read("SHPATH"), "@at");
}

TEST(DisplayFontTest, FaceNamesAreCutAt31Bytes) {
    const std::pair<QString, QString> table[] = {
        {"IPAPGothic", "IPAPGothic"},
        {QString(40, 'a'), QString(31, 'a')},
        {QString(15, QChar(0x30B4)), QString(15, QChar(0x30B4))},
        {QString(16, QChar(0x30B4)), QString(15, QChar(0x30B4))},
        {"a" + QString(16, QChar(0x30B4)), "a" + QString(15, QChar(0x30B4))},
        {QString(32, QChar(0xFF7A)), QString(31, QChar(0xFF7A))},
        {QString(), QString()},
    };
    for (const auto& [face, cut] : table)
        EXPECT_EQ(faceNameForControls(face), cut) << face.toStdString();
}

} // namespace
} // namespace ostrilo
