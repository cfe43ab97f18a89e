// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/run_fixture.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrilo {
namespace {

using Outcome = UndoStep::Outcome;

// A run killed around the extraction of an entry that replaces a file, in a
// child process; the next opening of the journal settles what it left.
class JournalKillTest : public test::RunFixture {
protected:
    // Runs the extraction of `archivePath` in a child killed at `point`;
    // true when the kill ended it.
    bool runKilledAt(const char* point, const QString& archivePath) {
        const QString shim = QCoreApplication::applicationDirPath() + "/standins/libkilling_unzip32.so";
        qputenv("KILLING_REAL_LIBRARY", QFile::encodeName(QCoreApplication::applicationDirPath() + "/" +
                                                          ArchiverLibrary::fileName()));
        qputenv("KILLING_AT", point);
        qputenv("KILLING_WATCH", QFile::encodeName(folder() + QStringLiteral("/おやつ")));
        journal.reset();
        const pid_t child = ::fork();
        if (child == 0) {
            reopen();
            run({archivePath}, [shim] { return ArchiverLibrary::load({shim}); });
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        for (const char* name : {"KILLING_REAL_LIBRARY", "KILLING_AT", "KILLING_WATCH"})
            qunsetenv(name);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
};

TEST_F(JournalKillTest, RunKilledAroundAnExtractionIsSettledAtTheNextOpening) {
    struct Case {
        const char* point;
        bool written; // whether the new file stands after the kill
    };
    const Case table[] = {{"before", false}, {"during", false}, {"after", true}};
    // Large enough that the kill lands while the library still writes it.
    const QByteArray written(8 << 20, 'n');
    const QString path = archive("a.zip", {{"dog.pac", written, false}});
    QDir().mkpath(folder() + QStringLiteral("/おやつ"));
    ui.chosen = PluginKind::Snack;
    for (const Case& c : table) {
        test::writeBytes(snack(), "old dog");
        ASSERT_TRUE(runKilledAt(c.point, path)) << c.point;
        EXPECT_TRUE(test::readBytes(snack()) == (c.written ? written : QByteArray("old dog"))) << c.point;
        // The old bytes were kept before the library was called.
        EXPECT_EQ(keptFiles().size(), 1u) << c.point;
        // Killed while writing, the library leaves its unfinished file.
        const QStringList partial =
            QDir(folder() + QStringLiteral("/おやつ")).entryList({".unzip32-*"}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(partial.size(), c.point == std::string("during") ? 1 : 0) << c.point;

        reopen();
        // The next opening removes what the killed writer left beside the file.
        EXPECT_EQ(
            QDir(folder() + QStringLiteral("/おやつ")).entryList({".unzip32-*"}, QDir::Files | QDir::Hidden),
            QStringList())
            << c.point;
        if (!c.written) {
            // Nothing was written: no record claims it, nothing stays kept.
            EXPECT_EQ(journal->runCount(), 0) << c.point;
            EXPECT_EQ(keptFiles(), QStringList()) << c.point;
            continue;
        }
        ASSERT_EQ(journal->runCount(), 1) << c.point;
        const qint64 run = journal->runs(0, 1)[0].number;
        ASSERT_EQ(journal->files(run).size(), 1u) << c.point;
        EXPECT_TRUE(journal->files(run)[0].replaced) << c.point;
        EXPECT_EQ(journal->undo(run).steps[0].outcome, Outcome::Restored) << c.point;
        EXPECT_EQ(test::readBytes(snack()), "old dog") << c.point;
        journal->forgetRun(run);
    }
}

} // namespace
} // namespace ostrilo
