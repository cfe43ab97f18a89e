// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "base/paths.h"
#include "support/box_recorder.h"
#include "support/modal.h"
#include "support/odd_names.h"
#include "support/wine_homes.h"
#include "windows/picker/pp_set_form.h"
#include "windows/widgets/bevel.h"
#include "windows/widgets/reader_roles.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// Every test starts with root/a as the current folder and, unless it adds more, b as the only
// folder inside. This is why the last row of a new picker is b and the row before it is a.
class PPSetFormTest : public testing::Test {
protected:
    void SetUp() override {
        QDir(root.path()).mkpath("a/b");
        QDir::setCurrent(root.path() + "/a");
    }
    test::ScratchDir root;
    test::BoxRecorder boxes;
};

TEST_F(PPSetFormTest, LayoutAndStartingFolder) {
    TPPSetForm picker;
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("フォルダの設定"));
    const std::pair<QWidget*, QRect> table[] = {
        {picker.DriveComboBox1, {24, 16, 265, 18}}, {picker.DirectoryListBox1, {24, 40, 265, 185}},
        {picker.LblPath, {24, 232, 265, 17}},       {picker.OKBtn, {72, 279, 75, 25}},
        {picker.CancelBtn, {168, 279, 75, 25}},
    };
    for (const auto& [control, rect] : table)
        EXPECT_EQ(control->geometry(), rect) << control->objectName().toStdString();
    EXPECT_EQ(picker.Bevel1->geometry(), QRect(8, 8, 297, 257));
    // No folder is passed in: the picker opens where the process currently stands.
    EXPECT_EQ(picker.folder(), QDir::currentPath());
    EXPECT_EQ(picker.DriveComboBox1->itemText(0), "/");
    // The path from the root down, then the subfolders.
    const int rows = picker.DirectoryListBox1->count();
    // For a current folder /tmp/x/a the rows would be /, tmp, x, a, b: five rows, with a at 3 and
    // b at 4. The texts are trimmed, so that an indent does not matter here.
    EXPECT_EQ(picker.DirectoryListBox1->item(0)->text(), "/");
    EXPECT_EQ(picker.DirectoryListBox1->item(rows - 1)->text().trimmed(), "b");
    EXPECT_EQ(picker.DirectoryListBox1->item(rows - 2)->text().trimmed(), "a");
}

TEST_F(PPSetFormTest, MovesMakeTheFolderCurrentAndFailuresKeepThePickerWhereItWas) {
    TPPSetForm picker;
    picker.moveTo(root.path() + "/a/b");
    EXPECT_EQ(QDir::currentPath(), QDir(root.path() + "/a/b").canonicalPath());
    EXPECT_EQ(picker.folder(), QDir::currentPath());
    // The failed move throws to the caller. It must leave the picker's folder and the process's
    // current folder in step, which the next line checks.
    EXPECT_THROW(picker.moveTo(root.path() + "/gone"), EInOutError);
    EXPECT_EQ(picker.folder(), QDir::currentPath());
    picker.moveTo("/");
    EXPECT_EQ(picker.folder(), "/");
    EXPECT_EQ(picker.LblPath->text(), "/");
}

TEST_F(PPSetFormTest, DoubleClickEntersAFolder) {
    TPPSetForm picker;
    picker.show();
    QListWidget* list = picker.DirectoryListBox1;
    // The last row is b, the only subfolder of the starting folder.
    QListWidgetItem* sub = list->item(list->count() - 1);
    // The rectangle is in viewport coordinates, so the mouse events have to go to the viewport and
    // not to the list.
    const QRect rect = list->visualItemRect(sub);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    EXPECT_EQ(picker.folder(), QDir(root.path() + "/a").canonicalPath()) << "a single click only marks";
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    EXPECT_EQ(picker.folder(), QDir(root.path() + "/a/b").canonicalPath());
    picker.close();
}

// The keyboard's way in: the arrows mark a folder, the right arrow enters
// it and tells a reader where the picker now stands; Return then confirms
// the folder entered, not one marked.
TEST_F(PPSetFormTest, RightArrowEntersTheMarkedFolder) {
    TPPSetForm picker;
    QListWidget* list = picker.DirectoryListBox1;
    // exec() blocks until the picker closes, so the keys are sent from a callback queued
    // beforehand.
    test::whenModalShown([&](QWidget*) {
        list->setFocus();
        // The row of the current folder is marked at the start, so one step down reaches b.
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(picker.folder(), QDir(root.path() + "/a").canonicalPath()) << "marking enters";
        QTest::keyClick(list, Qt::Key_Right);
        EXPECT_EQ(picker.folder(), QDir(root.path() + "/a/b").canonicalPath());
        EXPECT_EQ(list->currentItem()->data(Qt::AccessibleTextRole).toString(), "b");
        EXPECT_EQ(list->currentItem()->data(Qt::AccessibleDescriptionRole).toString(),
                  "現在のフォルダ：" + picker.folder());
        EXPECT_TRUE(picker.OKBtn->accessibleDescription().endsWith(picker.folder()));
        // Marks a again just before Return. The result at the end must still be b, which tells the
        // folder entered from the folder marked.
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_EQ(picker.exec(), 1);
    EXPECT_EQ(picker.folder(), QDir(root.path() + "/a/b").canonicalPath());
}

TEST_F(PPSetFormTest, KeysAndCloseBoxEndTheShowing) {
    // The results are the picker's own: 1 for a confirmed folder and 2 for any way of cancelling,
    // where a plain QDialog gives 0 when it is rejected.
    const struct {
        const char* what;
        std::function<void(TPPSetForm&)> act;
        int result;
    } table[] = {
        {"OK", [](TPPSetForm& p) { p.OKBtn->click(); }, 1},
        {"Enter", [](TPPSetForm& p) { QTest::keyClick(p.DirectoryListBox1, Qt::Key_Return); }, 1},
        {"Enter on cancel",
         [](TPPSetForm& p) {
             p.CancelBtn->setFocus();
             // Sent to the picker itself while the cancel button has the focus. The next case
             // sends the key to the button, and both must cancel and not fall through to OK.
             QTest::keyClick(&p, Qt::Key_Return);
         },
         2},
        {"Enter on the focused cancel button",
         [](TPPSetForm& p) {
             p.CancelBtn->setFocus();
             QTest::keyClick(p.CancelBtn, Qt::Key_Enter);
         },
         2},
        {"Enter on the focused OK button",
         [](TPPSetForm& p) {
             p.OKBtn->setFocus();
             QTest::keyClick(p.OKBtn, Qt::Key_Enter);
         },
         1},
        {"Esc", [](TPPSetForm& p) { QTest::keyClick(&p, Qt::Key_Escape); }, 2},
        {"close box", [](TPPSetForm& p) { p.close(); }, 2},
    };
    for (const auto& c : table) {
        // A new picker for each row, so that no focus or result is left over from the one before.
        TPPSetForm picker;
        test::whenModalShown([&](QWidget*) { c.act(picker); });
        EXPECT_EQ(picker.exec(), c.result) << c.what;
    }
}

TEST_F(PPSetFormTest, ChosenFolderKeepsItsBytesAndIsShownReadably) {
    // All the folders are made before the first picker opens, so each round must find its own name
    // among all the others.
    for (const test::OddName& odd : test::oddNames())
        test::makeFolder(joinPath(root.path() + "/a", textFromBytes(odd.bytes)));
    for (const test::OddName& odd : test::oddNames()) {
        // Entering a folder makes it current, so the round before has left the process inside its
        // own folder. Each new picker must start from root/a again.
        QDir::setCurrent(root.path() + "/a");
        const QString expected = joinPath(QDir(root.path() + "/a").canonicalPath(), textFromBytes(odd.bytes));
        TPPSetForm picker;
        picker.show();
        QListWidget* list = picker.DirectoryListBox1;
        QListWidgetItem* line = nullptr;
        // The row is looked up by the bytes of the path it carries. The shown text is only a
        // readable form and need not lead back to the name.
        for (int row = 0; row < list->count(); ++row)
            if (bytesFromText(list->item(row)->data(Qt::UserRole).toString()) == bytesFromText(expected))
                line = list->item(row);
        ASSERT_NE(line, nullptr) << odd.what;
        EXPECT_EQ(line->text().trimmed(), odd.shown) << odd.what;

        // The row may lie outside the visible part, where a click at its rectangle would miss the
        // viewport.
        list->scrollToItem(line);
        const QPoint at = list->visualItemRect(line).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_TRUE(boxes.boxes.isEmpty()) << odd.what;
        // The label shows the readable name while folder() on the next line keeps the exact bytes.
        // Using one in place of the other would lose the folder.
        EXPECT_TRUE(picker.LblPath->text().endsWith("/" + odd.shown)) << odd.what;
        EXPECT_EQ(bytesFromText(picker.folder()), bytesFromText(expected)) << odd.what;
        picker.close();
    }
}

TEST_F(PPSetFormTest, PathLabelShowsMarkupAsItStands) {
    const QString name = test::kMarkupText;
    ASSERT_TRUE(QDir(root.path()).mkdir(name));
    TPPSetForm picker;
    picker.moveTo(joinPath(root.path(), name));
    // Only the end is compared, because the label may shorten the folders before the last one.
    EXPECT_TRUE(picker.LblPath->text().endsWith("/" + name));
    EXPECT_TRUE(test::showsAsItStands(picker.LblPath));
}

// What a screen reader is told of the list's row: its name and description.
QString spokenRow(QListWidget* list, int row) {
    // Goes through the accessibility interface, as a screen reader does, and not through the
    // item's data. If the list offers no table or no such cell, the result is empty and matches
    // none of the expected texts.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface* cell =
        table && table->tableInterface() ? table->tableInterface()->cellAt(row, 0) : nullptr;
    return cell ? cell->text(QAccessible::Name) + " | " + cell->text(QAccessible::Description) : QString();
}

// Up and down the tree as a reader hears it: the folders above, the one
// entered by its whole path, those below by their names; Left climbs, and
// Return names the folder chosen.
TEST_F(PPSetFormTest, AReaderHearsWhereEachFolderLies) {
    // Puts a folder below b, so that once b is entered there is a row above it and a row beneath
    // it to listen to.
    test::makeFolder(root.path() + "/a/b/c");
    TPPSetForm picker;
    QListWidget* list = picker.DirectoryListBox1;
    const QString a = QDir(root.path() + "/a").canonicalPath();
    test::whenModalShown([&](QWidget*) {
        list->setFocus();
        // End marks the last row, which is b, and Right then enters it.
        QTest::keyClick(list, Qt::Key_End);
        QTest::keyClick(list, Qt::Key_Right);
        // The row numbers below make sense only from inside b, so the callback stops here if the
        // move failed.
        ASSERT_EQ(picker.folder(), a + "/b");
        const int current = list->currentRow();
        EXPECT_EQ(spokenRow(list, current), "b | 現在のフォルダ：" + a + "/b");
        EXPECT_EQ(spokenRow(list, current - 1), "a | 上のフォルダ");
        EXPECT_EQ(spokenRow(list, current + 1), "c | 下のフォルダ");
        QTest::keyClick(list, Qt::Key_Left);
        EXPECT_EQ(picker.folder(), a) << "Left climbs to the folder above";
        EXPECT_EQ(list->currentItem()->data(Qt::AccessibleDescriptionRole).toString(),
                  "現在のフォルダ：" + a);
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_EQ(picker.exec(), 1);
    // Read after the picker has closed: the button's name must give the folder confirmed, which is
    // a after climbing back, not b.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(picker.OKBtn)->text(QAccessible::Name),
              "選んだフォルダ：" + a);
}

TEST_F(PPSetFormTest, LeftAtTheRootStaysThere) {
    TPPSetForm picker;
    picker.moveTo("/");
    picker.DirectoryListBox1->setFocus();
    // There is no folder above the root, so the key has nothing to climb to and the picker must
    // not move.
    QTest::keyClick(picker.DirectoryListBox1, Qt::Key_Left);
    EXPECT_EQ(picker.folder(), "/");
}

// The drive selector of a Linux user with PostPet under Wine: the root, the
// home, then each prefix's drives but its z:, labelled with the prefix;
// choosing one enters its folder, and a reader hears the drive chosen.
TEST_F(PPSetFormTest, DrivesOfTheHomeAndTheWinePrefixes) {
    test::WineHome home;
    const QString prefix = home.makePrefix(home.path(".local/share/bottles/bottles/PostPet2001"));
    test::WineHome::makeFolders(home.path("cd rom"));
    // The d: drive is a link to a folder outside the prefix, with a space in its name, and must
    // still be offered as a drive of that prefix.
    test::WineHome::link(home.path("cd rom"), prefix + "/dosdevices/d:");
    home.makePostPet(prefix, "Program Files/PostPet");
    // Done before the picker is built and before the reader's texts are asked for further down.
    installReaderInterfaces();
    TPPSetForm picker(home.places(), nullptr);
    QComboBox* drives = picker.DriveComboBox1;
    // Removable media are whatever the machine has mounted.
    QStringList labels;
    // The filter looks at the folder behind each entry and not at its label, so the comparison
    // holds on machines with discs or sticks mounted.
    for (int i = 0; i < drives->count(); ++i)
        if (!drives->itemData(i).toString().startsWith("/media/") &&
            !drives->itemData(i).toString().startsWith("/run/media/"))
            labels.append(drives->itemText(i));
    const QString shownHome = resolvedPath(home.home());
    EXPECT_EQ(labels, QStringList({"/", "ホーム (" + shownHome + ")", "C: — Bottles · PostPet2001",
                                   "D: — Bottles · PostPet2001"}));
    // SetUp has made the scratch folder current. It lies in none of the other places offered,
    // which leaves the root.
    EXPECT_EQ(drives->currentIndex(), 0) << "the starting folder lies on the root";

    const int c = drives->findText("C: — Bottles · PostPet2001");
    drives->setFocus();
    drives->setCurrentIndex(c);
    // As Qt does not emit activated for a change made in code, the signal is sent by hand to stand
    // for the user's choice.
    emit drives->activated(c);
    EXPECT_EQ(picker.folder(), resolvedPath(prefix + "/drive_c"));
    picker.moveTo(picker.folder() + "/Program Files/PostPet");
    // The folder lies below the root, below the home and on C: all at once. The selector must show
    // C:, the nearest of the three.
    EXPECT_EQ(drives->currentIndex(), c) << "the drive follows the folder";
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(drives);
    EXPECT_EQ(reader->text(QAccessible::Name), "ドライブ");
    EXPECT_EQ(reader->text(QAccessible::Value), "C: — Bottles · PostPet2001");
    EXPECT_EQ(reader->text(QAccessible::Description), "現在のドライブ：C: — Bottles · PostPet2001");
    // Moving up to the home leaves the prefix, so the home's entry is chosen over the root that
    // also contains it.
    picker.moveTo(home.home());
    EXPECT_EQ(drives->currentText(), "ホーム (" + shownHome + ")");
}

TEST(ShortenedPathTest, InnerFoldersGiveWayFirstAndTheLastStaysWhole) {
    const QFontMetrics metrics(QFont("monospace", 10));
    const QString path = "/home/user/documents/postpet/folder";
    EXPECT_EQ(shortenedPath(path, metrics, 10000), path);
    // The widths are measured from the expected texts themselves, so the test does not depend on
    // the size of the font found on the machine.
    const int width = metrics.horizontalAdvance("/.../postpet/folder");
    EXPECT_EQ(shortenedPath(path, metrics, width), "/.../postpet/folder");
    // With less room postpet gives way too, and only the last folder is left behind the dots.
    EXPECT_EQ(shortenedPath(path, metrics, metrics.horizontalAdvance("/.../folder")), "/.../folder");
    // Nothing fits into 5 pixels. The shortest form comes back although it is wider than asked,
    // because the last folder is not cut.
    EXPECT_EQ(shortenedPath(path, metrics, 5), ".../folder");
}

} // namespace
} // namespace ostrilo
