// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "settings/settings_key.h"
#include "support/box_recorder.h"
#include "support/modal.h"
#include "support/scoped_settings.h"
#include "support/wine_homes.h"
#include "windows/main/found_postpet_dialog.h"
#include "windows/main/main_form.h"
#include "windows/main/main_form_wine.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// SetUp only prepares the disk: a Wine prefix with a PostPet folder, and a list file with one
// entry. A test then calls start(), because the settings must be written before the window reads
// them. The pointer to the search object is borrowed from the window and is valid only as long as
// the window.
class MainFormWineTest : public testing::Test {
protected:
    void SetUp() override {
        prefix = home.makePrefix(home.path(".local/share/bottles/bottles/PostPet2001"));
        // Kept in resolved form, since the tests compare it with the paths the search reports.
        found = resolvedPath(home.makePostPet(prefix, "Program Files/PostPet"));
        test::writeBytes(list, "/pp/one\r\n");
    }
    void TearDown() override {
        // The window exists only once a test has called start().
        if (form)
            form->close();
    }
    // The window as the user starts it, its own search of the (empty) test
    // home over.
    void start(const QByteArray& ini = {}) {
        QDir().mkpath(settings.folder());
        // The extra lines follow PPFLIST directly and so fall into the same [General] section.
        test::writeBytes(settings.file(), "[General]\nPPFLIST=" + list.toUtf8() + "\n" + ini);
        form = std::make_unique<TMainForm>();
        form->show();
        wine = form->findChild<MainFormWine*>();
        ASSERT_NE(wine, nullptr);
        waitForSearch();
    }
    void waitForSearch() {
        QSignalSpy searched(wine, &MainFormWine::searched);
        // A search that is already over sends no more signals, and waiting for one would run out
        // the 10 seconds and fail.
        if (wine->isSearching()) {
            ASSERT_TRUE(searched.wait(10000));
        }
    }
    void searchHome(bool fromMenu) {
        // The spy is in place before the search starts, so its end cannot be missed.
        QSignalSpy searched(wine, &MainFormWine::searched);
        wine->search(home.places(), fromMenu);
        ASSERT_TRUE(searched.wait(10000));
    }
    // Answers the dialog that offers the found folders once the next search
    // has ended: the search may outlast the tries of a plain whenModalShown.
    void answerOffer(std::function<void(FoundPostPetDialog*)> answer) {
        // The handle exists only after connect() has returned, when the lambda already has its
        // copies. Sharing it through a pointer lets the lambda disconnect itself on its first run,
        // so one call answers one search.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(wine, &MainFormWine::searched, [connection, answer] {
            QObject::disconnect(*connection);
            test::whenModalShown([answer](QWidget* modal) {
                auto* dialog = qobject_cast<FoundPostPetDialog*>(modal);
                ASSERT_NE(dialog, nullptr);
                answer(dialog);
            });
        });
    }
    QStringList shownItems() const {
        QStringList items;
        // An editable combo box's itemText() reads the edit role, which here holds the path. The
        // label a user sees in the list has to be read through the display role.
        for (int i = 0; i < form->PPFolder->count(); ++i)
            items.append(form->PPFolder->model()->index(i, 0).data(Qt::DisplayRole).toString());
        return items;
    }

    test::ScopedSettings settings;
    test::ScratchDir root;
    test::BoxRecorder boxes;
    test::WineHome home;
    // Built from root, which must therefore stay declared above it.
    QString list = root.path() + "/list.cfg";
    QString prefix;
    QString found;
    std::unique_ptr<TMainForm> form;
    MainFormWine* wine = nullptr;
};

TEST_F(MainFormWineTest, FoundFoldersFollowTheListAndJoinItWhenChosen) {
    start("PPPATH=/typed\n");
    searchHome(false);
    const QString label = "Bottles · PostPet2001 — C:\\Program Files\\PostPet";
    // The empty text is the row that parts the listed folders from the found ones.
    EXPECT_EQ(shownItems(), QStringList({"/pp/one", "", label}));
    EXPECT_EQ(form->PPFolder->currentText(), "/typed") << "a field in use is not offered anything";
    EXPECT_EQ(form->PPFolder->itemText(2), found) << "the field takes the path";

    form->PPFolder->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user, so
    // the test sends it itself.
    emit form->PPFolder->activated(2);
    EXPECT_EQ(form->PPFolder->currentText(), found);
    EXPECT_EQ(SettingsKey().read("PPPATH"), found);
    EXPECT_EQ(test::readBytes(list), "/pp/one\r\n" + bytesFromText(found) + "\r\n");
    // Now that the folder is in the list, both its labelled row and the dividing row are gone:
    // three rows have become two.
    EXPECT_EQ(shownItems(), QStringList({"/pp/one", found})) << "a listed folder is offered once";
    EXPECT_TRUE(form->PPFolder->toolTip().endsWith("Windows では C:\\Program Files\\PostPet"));
    EXPECT_TRUE(boxes.boxes.isEmpty());

    // A folder chosen with the browse button goes before the found ones.
    test::WineHome::makeFolders(home.path("Games/pp/drive_c/PostPet/おやつ"));
    searchHome(false);
    form->AddFolderToList("/pp/two");
    // Only four rows are compared. The prefix made just above is offered below the dividing row.
    EXPECT_EQ(shownItems().mid(0, 4), QStringList({"/pp/one", found, "/pp/two", ""}));
    form->PPFolder->setEditText("/elsewhere");
    // The tooltip with the Windows path belongs to a folder inside a prefix and goes away when the
    // text names another place.
    EXPECT_TRUE(form->PPFolder->toolTip().isEmpty());
}

TEST_F(MainFormWineTest, AnEmptyFieldIsOfferedTheFoundFoldersOnce) {
    start();
    // Queued only after start(), or the window's own first search would use up the answer.
    answerOffer([](FoundPostPetDialog* dialog) {
        EXPECT_EQ(dialog->FoundList->count(), 1);
        EXPECT_EQ(dialog->FoundList->item(0)->text(), "Bottles · PostPet2001 — C:\\Program Files\\PostPet");
        EXPECT_EQ(dialog->focusWidget(), dialog->FoundList);
        QTest::keyClick(dialog->FoundList, Qt::Key_Return);
    });
    searchHome(false);
    EXPECT_EQ(form->PPFolder->currentText(), found);
    EXPECT_EQ(test::readBytes(list), "/pp/one\r\n" + bytesFromText(found) + "\r\n");

    // The field is empty again and the same folder is found again, yet no second offer may appear.
    form->PPFolder->setEditText("");
    searchHome(false);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "said once";
}

TEST_F(MainFormWineTest, TheMenuCommandSearchesAgainAndSaysWhenNothingIsFound) {
    start("PPPATH=/typed\n");
    QAction* command = form->findChild<QAction*>("FindPostPet");
    ASSERT_NE(command, nullptr);
    QSignalSpy searched(wine, &MainFormWine::searched);
    command->trigger();
    EXPECT_FALSE(command->isEnabled()) << "one search at a time";
    ASSERT_TRUE(searched.wait(10000));
    EXPECT_TRUE(command->isEnabled());
    // Exactly one message is recorded, so the search at the start, which found nothing either,
    // said nothing. Only the menu command reports an empty result.
    EXPECT_EQ(boxes.texts(), QStringList{"Wine の中に PostPet フォルダは見つかりませんでした"});

    answerOffer([](FoundPostPetDialog* dialog) { dialog->CloseBtn->click(); });
    // Started from the menu, the search makes its offer although the field is filled. The same
    // search with false leaves a filled field alone.
    searchHome(true);
    EXPECT_EQ(form->PPFolder->currentText(), "/typed") << "closing the offer changes nothing";
}

} // namespace
} // namespace ostrilo
