// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/name_text.h"
#include "support/journal_runs.h"
#include "windows/start/installed_commands.h"
#include "windows/start/journal_commands.h"

#include <QTextStream>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// Checks the text of the installed-files listing and of the removal command against a scratch
// PostPet folder and store. SetUp makes two extraction runs, and their numbers, first and second,
// fill in the expected texts. The listing joins the two folders with the journal's live writes, so
// a test changes files on disk behind the journal's back to bring out each state. A removal goes
// through the same journal and becomes a run itself, which is why the history can list it and an
// undo can bring the file back.
class InstalledCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* kind : {"おやつ", "プラグインフォルダ", "エキストラゲスト"})
            QDir(scratch.postPet()).mkdir(QString::fromUtf8(kind));
        first = run("a.zip", "dog.pac", "dog-1");
        second = run("b.zip", "cat.pac", "cat-1");
    }

    qint64 run(const char* archive, const char* entry, const QByteArray& bytes) {
        scratch.run({{QString::fromLatin1(archive), {{entry, bytes}}}});
        // Runs come newest first, so the one at index 0 is the run just made.
        return scratch.journal().runs(0, 1).at(0).number;
    }

    InstalledFolders folders() const { return {scratch.postPet(), scratch.store()}; }
    QString snack(const QString& name) const { return scratch.postPet() + "/おやつ/" + name; }

    QString installed() {
        QString text;
        QTextStream out(&text);
        writeInstalled(listInstalledFiles(folders(), scratch.journal().liveWrites()), out);
        out.flush();
        return text;
    }

    struct Removal {
        bool allWent;
        QString out;
        QString err;
    };
    Removal remove(const QStringList& files, bool anyway = false) {
        Removal removal;
        QTextStream out(&removal.out);
        QTextStream err(&removal.err);
        removal.allWent = writeRemoval(scratch.journal(), folders(), files, anyway, out, err);
        // The streams write into the strings inside removal, so both are flushed before it is
        // returned.
        out.flush();
        err.flush();
        return removal;
    }

    test::JournalScratch scratch;
    qint64 first = 0;
    qint64 second = 0;
};

TEST_F(InstalledCommandsTest, InstalledPrintsEachFileWithItsStateAndRun) {
    // Three changes give three states: an edited snack, a file no run wrote, and a snack that is
    // gone while its store copy stays. The missing dog.pac gets no line of its own; the note on
    // its store line tells of it.
    test::writeBytes(snack("cat.pac"), "edited");
    test::writeBytes(snack(textFromBytes("own\n.pac")), "mine");
    QFile::remove(snack("dog.pac"));
    EXPECT_EQ(installed(), QStringLiteral("おやつ  おやつ  cat.pac  変更あり  %2\n"
                                          "おやつ  おやつ  own\\n.pac  Ostrilo以外  -\n"
                                          "おやつ  store  cat.pac  導入時のまま  %2\n"
                                          "おやつ  store  dog.pac  導入時のまま  %1  おやつにありません\n")
                               .arg(first)
                               .arg(second));
}

TEST_F(InstalledCommandsTest, RemoveTakesAFileAwayAsAnUndoableRun) {
    const Removal removal = remove({snack("dog.pac")});
    EXPECT_TRUE(removal.allWent);
    EXPECT_EQ(removal.err, QString());
    EXPECT_FALSE(QFileInfo::exists(snack("dog.pac")));
    // The removal has a run number of its own, newer than first and second.
    const qint64 removalRun = scratch.journal().runs(0, 1).at(0).number;
    EXPECT_EQ(scratch.journal().runKind(removalRun), RunKind::Removal);
    EXPECT_TRUE(removal.out.contains(QStringLiteral("dog.pac: 削除しました\n")));
    EXPECT_TRUE(removal.out.contains(QStringLiteral("--undo %1").arg(removalRun)));
    // Listed by --history as a removal, with its file.
    QString history;
    QTextStream historyOut(&history);
    writeHistory(scratch.journal(), historyOut);
    historyOut.flush();
    EXPECT_TRUE(history.contains(QStringLiteral("  削除: a.zip\n    おやつ/dog.pac  削除\n")))
        << history.toStdString();
    QString undone;
    QTextStream out(&undone);
    EXPECT_TRUE(writeUndo(scratch.journal(), removalRun, out));
    EXPECT_EQ(test::readBytes(snack("dog.pac")), "dog-1");
}

TEST_F(InstalledCommandsTest, RemoveRefusesWhatTheRulesLeaveAndNamesWhy) {
    test::writeBytes(snack("own.pac"), "mine");
    struct Case {
        QString file;
        bool anyway;
        bool allWent;
        const char* said; // on stdout when it went, on stderr when not
    };
    // The order matters: own.pac must survive the first row so that the last can take it away with
    // anyway set. A file outside the folders is refused even with anyway, and one already gone
    // counts as success.
    const Case table[] = {
        {snack("own.pac"), false, false, "own.pac: Ostrilo が書いたものではないため、削除しませんでした"},
        {scratch.root() + "/elsewhere.pac", true, false,
         "elsewhere.pac: PostPet のフォルダのファイルではありません"},
        {snack("missing.pac"), false, true, "missing.pac: もうありません"},
        {snack("own.pac"), true, true, "own.pac: 削除しました"},
    };
    for (const Case& c : table) {
        const Removal removal = remove({c.file}, c.anyway);
        EXPECT_EQ(removal.allWent, c.allWent) << c.said;
        EXPECT_TRUE((c.allWent ? removal.out : removal.err).contains(QString::fromUtf8(c.said)))
            << c.said << "\nout: " << removal.out.toStdString() << "\nerr: " << removal.err.toStdString();
    }
}

} // namespace
} // namespace ostrilo
