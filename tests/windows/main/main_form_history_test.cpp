// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "history/journal.h"
#include "support/box_recorder.h"
#include "support/kind_questions.h"
#include "support/modal.h"
#include "support/scoped_settings.h"
#include "support/table_cells.h"
#include "windows/history/history_dlg.h"
#include "windows/main/main_form.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// A main window whose journal lives in a data folder of the test's own.
class MainFormHistoryTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"downloads", "PostPet", "store"})
            QDir(root.path()).mkdir(folder);
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + "/data"));
    }
    void TearDown() override {
        if (form)
            form->close();
        qputenv("XDG_DATA_HOME", savedDataHome);
    }

    void openForm() {
        form = std::make_unique<TMainForm>();
        form->show();
        form->PPFolder->setEditText(root.path() + "/PostPet");
        form->StoreFolder->setText(root.path() + "/store");
        // The window's start, and the report on the history it queues.
        for (int turn = 0; turn < 2; ++turn)
            QCoreApplication::processEvents();
    }
    // One run over a new archive, from the window, confirmed as guessed.
    void extract(const QString& name) {
        const QString archive = root.path() + "/downloads/" + name;
        test::writeZip(archive, {{"dog.pac", "dog"}});
        QStringList asked;
        test::confirmQuestions(1, &asked);
        form->ExtractFiles({archive});
    }
    // Ctrl+H from the download folder field; gives the runs the history
    // window showed, or nothing when none opened.
    QList<QStringList> historyFromTheKeyboard() {
        QList<QStringList> shown;
        bool opened = false;
        test::whenModalShown([&](QWidget* modal) {
            if (auto* history = qobject_cast<THistoryDlg*>(modal)) {
                opened = true;
                shown = test::cells(history->Runs, 2);
                history->CloseButton->click();
            }
        });
        form->DLFolder->setFocus();
        QTest::keyClick(form->DLFolder, Qt::Key_H, Qt::ControlModifier);
        if (!opened)
            QCoreApplication::processEvents(); // lets the pending answer run out
        return shown;
    }

    QTemporaryDir root;
    QByteArray savedDataHome;
    test::ScopedSettings settings;
    test::BoxRecorder boxes;
    std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormHistoryTest, CtrlHShowsTheRunsMadeInTheWindow) {
    openForm();
    ASSERT_NE(form->journal(), nullptr);
    extract("a.zip");
    extract("b.zip");

    EXPECT_EQ(historyFromTheKeyboard(), QList<QStringList>({{"b.zip", ""}, {"a.zip", ""}}));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("解凍しました"), QStringLiteral("解凍しました")}));
    EXPECT_TRUE(QDir(root.path() + "/data/Halgarth/Ostrilo").exists());
}

TEST_F(MainFormHistoryTest, AHistoryThatCannotBeUsedIsSaidOnceAndTheRunsGoOn) {
    // The data folder is a file: no journal can be made below it.
    test::writeBytes(root.path() + "/data", "not a folder");
    openForm();
    EXPECT_EQ(form->journal(), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("エラー"));
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("履歴が使用できません")))
        << boxes.boxes[0].text.toStdString();

    extract("a.zip");
    EXPECT_EQ(test::readBytes(root.path() + QStringLiteral("/PostPet/おやつ/dog.pac")), "dog");
    EXPECT_TRUE(historyFromTheKeyboard().isEmpty());
    EXPECT_EQ(boxes.texts(),
              QStringList({boxes.boxes[0].text, QStringLiteral("解凍しました"), boxes.boxes[0].text}))
        << "asked for, the history says again why it is not there";
}

// "ostrilo A.zip" starts its run as soon as the window is up: the report on
// the history comes first, not under the run's first question.
TEST_F(MainFormHistoryTest, ARunStartedAtOnceHearsOfTheHistoryFirst) {
    test::writeBytes(root.path() + "/data", "not a folder");
    form = std::make_unique<TMainForm>();
    form->show();
    form->PPFolder->setEditText(root.path() + "/PostPet");
    form->StoreFolder->setText(root.path() + "/store");
    extract("a.zip");
    ASSERT_EQ(boxes.boxes.size(), 2);
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("履歴が使用できません")))
        << boxes.boxes[0].text.toStdString();
    EXPECT_EQ(boxes.boxes[1].text, QStringLiteral("解凍しました"));
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.boxes.size(), 2) << "said once";
}

// As "ostrilo A.zip" starts: the run is queued behind the window's own
// start. The report on the history is answered before the run's first
// question opens, though the report's box lets queued work run while it is
// up, as a modal box does.
TEST_F(MainFormHistoryTest, ARunQueuedAtTheStartWaitsForTheReportOnTheHistory) {
    test::writeBytes(root.path() + "/data", "not a folder");
    const QString archive = root.path() + "/downloads/a.zip";
    test::writeZip(archive, {{"dog.pac", "dog"}});
    QStringList order;
    boxes.onBox = [&](const BoxRequest& box) {
        order.append(box.text.left(10));
        QCoreApplication::processEvents();
        order.append(QStringLiteral("answered"));
    };
    test::whenModalShown([&](QWidget* modal) {
        order.append(QStringLiteral("question"));
        if (auto* question = qobject_cast<TExtQueryDlg*>(modal))
            question->Extract->click();
    });
    form = std::make_unique<TMainForm>();
    form->PPFolder->setEditText(root.path() + "/PostPet");
    form->StoreFolder->setText(root.path() + "/store");
    QTimer::singleShot(0, form.get(), [this, archive] { form->ExtractFiles({archive}); });
    form->show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    ASSERT_GE(order.size(), 3);
    EXPECT_EQ(order.mid(0, 3), QStringList({QStringLiteral("履歴が使用できません"),
                                            QStringLiteral("answered"), QStringLiteral("question")}));
}

} // namespace
} // namespace ostrilo
