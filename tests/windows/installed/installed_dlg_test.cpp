// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/box_recorder.h"
#include "support/journal_runs.h"
#include "support/modal.h"
#include "support/table_cells.h"
#include "windows/installed/file_digests.h"
#include "windows/installed/installed_dlg.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

using test::cells;

// Drives the installed-files window over a scratch journal, pet folder and store folder, then
// checks its tables, its message boxes and the files on disk. The fixture records one run, adds a
// file by hand and opens the window. File states rest on digests read on another thread, so
// settle() has to follow a reload() before they are checked. The journal gives its newest run
// first, so runs(0, 1).at(0) right after an action is that action's run.
const QString kSnacks = QStringLiteral("おやつ");

// Run 1 installs a snack (copied to the store folder) and a guest; the user
// adds a snack of their own.
class InstalledDlgTest : public testing::Test {
protected:
    // The order counts: the kind folders exist before the run, and the window opens last, when
    // journal and folders already hold what the tests expect.
    void SetUp() override {
        for (const char* kind : {"おやつ", "プラグインフォルダ", "エキストラゲスト"})
            QDir(scratch.postPet()).mkdir(QString::fromUtf8(kind));
        scratch.run({{"a.zip", {{"dog.pac", "dog-1"}, {"bird.pxr", "bird"}}}});
        run = scratch.journal().runs(0, 1).at(0).number;
        // Written past the journal, so no run accounts for this file and the window has to show it
        // as not Ostrilo's.
        test::writeBytes(snack("mine.pac"), "mine");
        open();
    }
    void TearDown() override { dialog->close(); }

    void open() {
        dialog = std::make_unique<TInstalledDlg>(InstalledFolders{scratch.postPet(), scratch.store()},
                                                 &scratch.journal());
        dialog->show();
        settle();
    }

    // Lets the digests read on their thread reach the window, waiting for
    // them at most 20 s.
    void settle() {
        auto* digests = dialog->findChild<FileDigests*>();
        // Asked first, because with the digests already read no further batchRead may come and the
        // loop would sit out its 20 s. One batch need not be the last, so the loop quits early
        // only once done() holds.
        if (!digests->done()) {
            QEventLoop loop;
            QObject::connect(digests, &FileDigests::batchRead, &loop, [&] {
                if (digests->done())
                    loop.quit();
            });
            QTimer::singleShot(20000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        ASSERT_TRUE(digests->done());
    }

    QString snack(const QString& name) const { return scratch.postPet() + "/" + kSnacks + "/" + name; }

    QStringList column(QTableView* view, int column) const {
        QStringList texts;
        for (const QStringList& row : cells(view))
            texts.append(row.at(column));
        return texts;
    }

    // Takes the first row of that name: with dog.pac listed in rows 0 and 3, it is row 0, the copy
    // in the snack folder. The selection replaces any earlier one and spans the whole row.
    void selectFile(const QString& name) {
        const QStringList names = column(dialog->Files, 0);
        ASSERT_TRUE(names.contains(name)) << name.toStdString();
        dialog->Files->selectionModel()->setCurrentIndex(
            dialog->Files->model()->index(int(names.indexOf(name)), 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Has to be called before the click that raises the question. The text is stored through the
    // pointer when the box shows up, so the string it points to must live until then.
    void answerQuestion(QMessageBox::StandardButton answer, QString* asked) {
        test::whenModalShown([answer, asked](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr) << "no question box";
            *asked = box->text();
            box->button(answer)->click();
        });
    }

    // Declared before the dialog, which is given a pointer to its journal: members are destroyed
    // in reverse, so the journal outlives the window.
    test::JournalScratch scratch;
    qint64 run = 0;
    std::unique_ptr<TInstalledDlg> dialog;
    test::BoxRecorder boxes;
};

TEST_F(InstalledDlgTest, ListsEachFileWithWhereItCameFrom) {
    const QList<QStringList> rows = cells(dialog->Files);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(column(dialog->Files, 0), (QStringList{"dog.pac", "mine.pac", "bird.pxr", "dog.pac"}));
    EXPECT_EQ(column(dialog->Files, 2), (QStringList{kSnacks, kSnacks, "エキストラゲスト", "store"}));
    EXPECT_TRUE(rows[0][5].startsWith(QStringLiteral("%1 番の解凍 (").arg(run))) << rows[0][5].toStdString();
    EXPECT_TRUE(rows[0][5].endsWith(QStringLiteral("、a.zip)")));
    EXPECT_EQ(rows[1][5], "Ostrilo が書いたものではありません");

    // Filtered by kind, then by name as well.
    dialog->KindFilter->setCurrentIndex(1);
    EXPECT_EQ(column(dialog->Files, 0), (QStringList{"dog.pac", "mine.pac", "dog.pac"}));
    dialog->NameFilter->setText("MINE");
    EXPECT_EQ(column(dialog->Files, 0), QStringList{"mine.pac"});
    dialog->KindFilter->setCurrentIndex(4);
    EXPECT_EQ(column(dialog->Files, 0), QStringList());

    // By archive: what a.zip wrote, and each file's state now.
    dialog->NameFilter->clear();
    dialog->KindFilter->setCurrentIndex(0);
    dialog->ByArchive->setChecked(true);
    // One row for each file the run wrote, the store copy included; mine.pac came from no archive
    // and is absent.
    EXPECT_EQ(column(dialog->Archives, 1), (QStringList{"dog.pac", "dog.pac", "bird.pxr"}));
    EXPECT_EQ(column(dialog->Archives, 3), (QStringList{"導入時のまま", "導入時のまま", "導入時のまま"}));
}

TEST_F(InstalledDlgTest, ChangesInTheFoldersAreShownAgain) {
    test::writeBytes(snack("dog.pac"), "edited");
    QFile::remove(scratch.postPet() + "/エキストラゲスト/bird.pxr");
    dialog->reload();
    settle();
    EXPECT_EQ(cells(dialog->Files)[0][5], QStringLiteral("%1 番の解凍の後で変更されています").arg(run));
    dialog->ByArchive->setChecked(true);
    // Row by row: the edited snack, its untouched store copy, the deleted guest.
    EXPECT_EQ(column(dialog->Archives, 3), (QStringList{"変更されています", "導入時のまま", "ありません"}));
}

TEST_F(InstalledDlgTest, RemovingAFileNotOstrilosAsksFirstWithNoTheDefault) {
    selectFile("mine.pac");
    QString asked;
    answerQuestion(QMessageBox::No, &asked);
    dialog->RemoveFile->click();
    EXPECT_TRUE(asked.contains("mine.pac: Ostrilo が書いたものではありません")) << asked.toStdString();
    EXPECT_TRUE(QFileInfo::exists(snack("mine.pac")));
    // The question is not counted among the recorded boxes; the one box expected after the Yes
    // below is the report of the removal.
    EXPECT_EQ(boxes.boxes.size(), 0);

    answerQuestion(QMessageBox::Yes, &asked);
    dialog->RemoveFile->click();
    EXPECT_FALSE(QFileInfo::exists(snack("mine.pac")));
    ASSERT_EQ(boxes.boxes.size(), 1);
    const qint64 removal = scratch.journal().runs(0, 1).at(0).number;
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("%1 番の削除として").arg(removal)));
    EXPECT_EQ(scratch.journal().runKind(removal), RunKind::Removal);
}

TEST_F(InstalledDlgTest, RemovingAnArchivesFilesAndPuttingTheSnackBack) {
    dialog->ByArchive->setChecked(true);
    // One row stands for its whole archive: both copies of dog.pac go, though a single row is
    // selected.
    dialog->Archives->selectRow(0);
    // Nothing changed since the run: no question.
    dialog->RemoveArchive->click();
    EXPECT_FALSE(QFileInfo::exists(snack("dog.pac")));
    EXPECT_FALSE(QFileInfo::exists(scratch.store() + "/dog.pac"));
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].icon, BoxIcon::None) << boxes.texts()[0].toStdString();
    settle();
    // The archive's files are listed as removed by the removal.
    const qint64 removal = scratch.journal().runs(0, 1).at(0).number;
    EXPECT_EQ(column(dialog->Archives, 3).first(), QStringLiteral("%1 番の削除で削除しました").arg(removal));

    // The removal is undone; the copy in the store folder is put back.
    ASSERT_TRUE(scratch.journal().undo(removal).complete());
    // The complete undo brought the snack back. With it deleted by hand, the store copy is the
    // only dog.pac left, so selectFile() lands on that one.
    QFile::remove(snack("dog.pac"));
    dialog->ByFile->setChecked(true);
    dialog->reload();
    settle();
    selectFile("dog.pac");
    ASSERT_TRUE(dialog->PutBack->isEnabled())
        << dialog->Details->toPlainText().toStdString() << column(dialog->Files, 0).join(' ').toStdString();
    dialog->PutBack->click();
    EXPECT_EQ(test::readBytes(snack("dog.pac")), "dog-1");
    EXPECT_EQ(scratch.journal().runKind(scratch.journal().runs(0, 1).at(0).number), RunKind::PutBack);
}

} // namespace
} // namespace ostrilo
