// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "history/journal_fixture.h"
#include "support/write_limits.h"

#include <QRegularExpression>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrilo {
namespace {

const QString kNotWritable = QStringLiteral("履歴のフォルダに書き込めません");

class JournalOpenTest : public test::JournalFixture {
protected:
    QString database() const { return journalFolder() + "/journal.sqlite"; }
    QStringList movedAside() const {
        return QDir(journalFolder()).entryList({"*.damaged-*"}, QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    void setVersion(int version) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(database()).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(version)).c_str(), nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    std::unique_ptr<Journal> openAgain(QString& why) {
        journal.reset();
        return Journal::open(journalFolder(), why);
    }
};

// A damaged journal goes aside with its kept files, untouched, and a new one
// takes its place.
TEST_F(JournalOpenTest, DamagedJournalIsMovedAsideAndANewOneStarted) {
    const struct {
        const char* what;
        QByteArray bytes; // written over the start of the database
    } table[] = {
        {"not a database", "this is no database at all, only text"},
        {"header overwritten", QByteArray(100, '\xff')},
    };
    for (const auto& c : table) {
        QDir(root.path()).removeRecursively();
        QDir().mkpath(folder());
        reopen();
        test::writeBytes(file(), "old");
        install({{file(), "new"}});
        journal.reset();
        QFile damaged(database());
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        damaged.write(c.bytes);
        damaged.close();
        const QByteArray bytes = test::readBytes(database());

        QString why;
        journal = Journal::open(journalFolder(), why);
        ASSERT_NE(journal, nullptr) << c.what;
        EXPECT_EQ(journal->runCount(), 0) << c.what;
        const QStringList aside = movedAside();
        ASSERT_EQ(aside.filter(QRegularExpression("^journal\\.sqlite\\.damaged-")).size(), 1) << c.what;
        ASSERT_EQ(aside.filter(QRegularExpression("^kept\\.damaged-")).size(), 1) << c.what;
        EXPECT_TRUE(test::readBytes(journalFolder() + "/" + aside.filter("journal.sqlite.")[0]) == bytes)
            << c.what;
        EXPECT_EQ(QDir(journalFolder() + "/" + aside.filter("kept.")[0]).entryList(QDir::Files).size(), 1)
            << c.what;
        // The new journal works.
        install({{file(), "newer"}});
        EXPECT_EQ(journal->runCount(), 1) << c.what;
    }
}

// A damaged page inside the file, not its header. After a session that did
// not close the journal, found at the opening; after one that did, found
// before the first write, so that the check costs the start nothing: the
// write fails, and the next opening finds it at once. Either way the journal
// goes aside with its kept files and the opening says where.
TEST_F(JournalOpenTest, DamagedPageInsideTheJournalIsFoundBeforeAnyWrite) {
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        QDir(root.path()).removeRecursively();
        QDir().mkpath(folder());
        reopen();
        for (int run = 0; run < 60; ++run)
            install({{file(), QByteArray::number(run)}});
        journal.reset();
        if (!closed)
            test::writeBytes(journalFolder() + "/journal.lock", "o");
        {
            // A page of an index that neither the opening nor the listing
            // reads: only the check of every page finds it.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(database()).constData(), &db), SQLITE_OK);
            sqlite3_stmt* root = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db,
                                         "SELECT rootpage FROM sqlite_master WHERE name = 'writes_before'",
                                         -1, &root, nullptr),
                      SQLITE_OK);
            ASSERT_EQ(sqlite3_step(root), SQLITE_ROW);
            const qint64 page = sqlite3_column_int64(root, 0);
            sqlite3_finalize(root);
            sqlite3_close(db);
            QFile database(this->database());
            ASSERT_TRUE(database.open(QIODevice::ReadWrite));
            ASSERT_GT(database.size(), page * 4096);
            database.seek((page - 1) * 4096);
            database.write(QByteArray(4096, '\x5a'));
        }
        QString why;
        std::unique_ptr<Journal> opened = openAgain(why);
        ASSERT_NE(opened, nullptr) << why.toStdString();
        if (closed) {
            EXPECT_TRUE(opened->movedAside().isEmpty());
            const QByteArray before = test::readBytes(file());
            qint64 run = 0;
            EXPECT_THROW(opened->beginWrite(run, {"/dl/a.zip", "dog.pac", "おやつ", file(), false}),
                         Exception);
            EXPECT_EQ(test::readBytes(file()), before);
            opened.reset();
            opened = Journal::open(journalFolder(), why);
            ASSERT_NE(opened, nullptr) << why.toStdString();
        }
        EXPECT_FALSE(opened->movedAside().isEmpty());
        EXPECT_TRUE(QFile::exists(opened->movedAside()));
        EXPECT_EQ(opened->runCount(), 0);
        EXPECT_EQ(movedAside().filter(QStringLiteral("kept.")).size(), 1);
    }
}

TEST_F(JournalOpenTest, JournalOfANewerVersionIsLeftAsItIs) {
    install({{file(), "new"}});
    journal.reset();
    setVersion(3);
    const QByteArray bytes = test::readBytes(database());
    QString why;
    EXPECT_EQ(openAgain(why), nullptr);
    EXPECT_EQ(why, QStringLiteral("履歴は新しい版のOstriloで作られたため使えません"));
    EXPECT_TRUE(test::readBytes(database()) == bytes);
    EXPECT_TRUE(movedAside().isEmpty());
}

// The history stays readable where it cannot be written: the runs are listed,
// and nothing is recorded or undone.
TEST_F(JournalOpenTest, JournalThatCannotBeWrittenIsListedButNotWritten) {
    const qint64 run = install({{file(), "new"}});
    QString why;
    {
        // Readable by all, writable by none, so whoever runs the test (root as
        // the unprivileged user) may read the journal's folder but not write.
        // Closed first, so that nothing of it is left to write back.
        journal.reset();
        for (const QString& path : {root.path(), journalFolder()})
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(database()).constData(), 0644), 0);
        const test::WritesTaken readOnly(QFile::encodeName(journalFolder()).toStdString());
        test::PermissionsApply asNobody;
        const std::unique_ptr<Journal> readable = openAgain(why);
        ASSERT_NE(readable, nullptr);
        EXPECT_FALSE(readable->writable());
        EXPECT_EQ(readable->runCount(), 1);
        EXPECT_EQ(readable->files(run).size(), 1u);
        EXPECT_THROW(readable->undo(run), Exception);
        qint64 next = 0;
        EXPECT_THROW(readable->beginWrite(next, {"/dl/a.zip", "dog.pac", "おやつ", file("other.pac"), false}),
                     Exception);
    }
    EXPECT_TRUE(why.startsWith(kNotWritable + "\n")) << why.toStdString();
    // A file where the folder should be.
    test::writeBytes(root.path() + "/file", "x");
    journal = Journal::open(root.path() + "/file/journal", why);
    EXPECT_EQ(journal, nullptr);
    EXPECT_TRUE(why.startsWith(kNotWritable)) << why.toStdString();
}

// A run killed between keeping old bytes and recording them leaves kept
// files no record names; they go at the next opening, and only they.
TEST_F(JournalOpenTest, LeftoversOfAKeepCutShortAreSweptAtTheNextOpening) {
    test::writeBytes(file(), "old");
    install({{file(), "new"}});
    const QStringList needed = keptFiles();
    ASSERT_EQ(needed.size(), 1);
    journal.reset();
    const pid_t child = ::fork();
    if (child == 0) {
        reopen();
        test::writeBytes(file("b.pac"), "old b");
        qint64 run = 0;
        journal->beginWrite(run, {"/dl/a.zip", "b.pac", "おやつ", file("b.pac"), false});
        const QString kept = journalFolder() + "/kept/";
        test::writeBytes(kept + QString(64, 'a'), "kept, never recorded");
        test::writeBytes(kept + ".partial-x1", "a keep cut short");
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(keptFiles().size(), 4);
    reopen();
    EXPECT_EQ(keptFiles(), needed);
    EXPECT_EQ(journal->runCount(), 1);
}

// Kept bytes a killed copy left behind while this one had the journal open
// go at the next opening, though this copy closed the journal after it.
TEST_F(JournalOpenTest, KeptBytesOfACopyKilledWhileAnotherHadTheJournalOpenAreSwept) {
    install({{file(), "new"}});
    // What a copy killed between keeping old bytes and recording them leaves.
    test::writeBytes(journalFolder() + "/kept/" + QString(64, 'a'), "kept, never recorded");
    reopen();
    EXPECT_EQ(keptFiles(), QStringList());
    EXPECT_EQ(journal->checkJournal(), QStringList());
}

// Only a process alone with the journal settles what is pending: another
// Ostrilo may be in the middle of that very write.
TEST_F(JournalOpenTest, PendingWriteOfAnotherOpenJournalIsLeftAlone) {
    test::writeBytes(file(), "old");
    qint64 run = 0;
    const qint64 write = journal->beginWrite(run, {"/dl/a.zip", "dog.pac", "おやつ", file(), false});
    QString why;
    const std::unique_ptr<Journal> second = Journal::open(journalFolder(), why);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->runCount(), 1);
    EXPECT_EQ(keptFiles().size(), 1);
    test::writeReplacing(file(), "new");
    journal->finishWrite(write);
    EXPECT_EQ(second->undo(run).steps.at(0).outcome, UndoStep::Outcome::Restored);
    EXPECT_EQ(test::readBytes(file()), "old");
}

} // namespace
} // namespace ostrilo
