// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/paths.h"
#include "extraction/archiver_library.h"
#include "support/box_recorder.h"
#include "support/modal.h"
#include "support/odd_names.h"
#include "support/scoped_settings.h"
#include "windows/about/about_box.h"
#include "windows/main/file_list_box.h"
#include "windows/main/main_form.h"
#include "windows/widgets/bevel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace ostrilo {
namespace {

using test::touch;

// Every test gets a window already shown over a temporary folder that holds three archives. The
// members are destroyed in reverse order of declaration, so the window goes first, while the
// folder it reads, the box recorder and the settings scope still exist.
class MainFormTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(downloads.isValid());
        // Created out of order and in mixed case on purpose. The list is expected as a.zip, b.zip,
        // C.zip, which shows a sort that ignores case: by character code C.zip would come first.
        for (const char* name : {"b.zip", "a.zip", "C.zip"})
            touch(downloads.path() + "/" + name);
        // This has to come before the window is built. No test sets the download folder at the
        // start, yet the list already shows these files, so the window takes its first folder from
        // the current one.
        QDir::setCurrent(downloads.path());
        form = std::make_unique<TMainForm>();
        form->show();
        // QApplication::focusWidget() is null while no window of the application is active, and
        // the focus and Tab tests depend on it.
        QApplication::setActiveWindow(form.get());
    }
    // After the Ctrl+X test the window is already hidden when this runs.
    void TearDown() override { form->close(); }

    test::ScopedSettings settings;
    QTemporaryDir downloads;
    test::BoxRecorder boxes;
    std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormTest, ControlsStandWhereTheLayoutPutsThem) {
    struct Place {
        QWidget* control;
        QRect rect;
    };
    // Each rectangle is x, y, width, height, relative to the control's parent and not to the
    // screen.
    const Place table[] = {
        {form->Label1, {16, 0, 117, 16}},       {form->PPFolder, {16, 16, 241, 20}},
        {form->PPFSet, {264, 16, 49, 17}},      {form->Label2, {16, 56, 141, 16}},
        {form->DLFolder, {16, 72, 241, 20}},    {form->DLFSet, {264, 72, 49, 17}},
        {form->Label3, {16, 104, 161, 16}},     {form->FileList, {16, 120, 217, 209}},
        {form->Extract, {240, 128, 75, 25}},    {form->CopyFlag, {8, 344, 217, 17}},
        {form->StoreFolder, {8, 368, 257, 17}}, {form->SFSet, {272, 368, 49, 17}},
    };
    for (const auto& [control, rect] : table)
        EXPECT_EQ(control->geometry(), rect) << control->objectName().toStdString();
    EXPECT_EQ(form->Bevel1->geometry(), QRect(8, 48, 313, 289));

    EXPECT_EQ(form->windowTitle(), QStringLiteral("Ostrilo"));
    EXPECT_FALSE(form->windowIcon().isNull());
    // The central widget leaves out the menu bar, so the 19 pixels checked next come on top of
    // these 398.
    EXPECT_EQ(form->centralWidget()->size(), QSize(331, 398));
    EXPECT_EQ(form->menuBar()->height(), 19);

    // Resizing moves nothing.
    form->resize(500, 600);
    EXPECT_EQ(form->FileList->geometry(), QRect(16, 120, 217, 209));
}

TEST_F(MainFormTest, TextsFontsAndStartingState) {
    EXPECT_EQ(form->Label1->text(), QStringLiteral("ＰｏｓｔＰｅｔフォルダ"));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("ダウンロードフォルダ"));
    EXPECT_EQ(form->Label3->text(), QStringLiteral("解凍するファイルを選択"));
    EXPECT_EQ(form->Extract->text(), QStringLiteral("解凍"));
    EXPECT_EQ(form->CopyFlag->text(), QStringLiteral("おやつは以下のフォルダに複製を作る"));
    for (QPushButton* browse : {form->PPFSet, form->DLFSet, form->SFSet})
        EXPECT_EQ(browse->text(), QStringLiteral("参照"));
    // The casts give the braced list a single element type, which pointers to different widget
    // classes would not deduce.
    for (QWidget* big : {static_cast<QWidget*>(form->Label1), static_cast<QWidget*>(form->Extract)})
        EXPECT_EQ(big->font().pixelSize(), 16);
    EXPECT_EQ(form->DLFolder->font().pixelSize(), 12);
    EXPECT_TRUE(form->PPFolder->isEditable());
    EXPECT_TRUE(form->CopyFlag->isChecked());
    EXPECT_TRUE(form->StoreFolder->isEnabled());
    EXPECT_EQ(form->FileList->selectionMode(), QAbstractItemView::ExtendedSelection);
    // This is also where the Tab test starts its round.
    EXPECT_EQ(QApplication::focusWidget(), form->PPFSet);
    EXPECT_EQ(form->FileList->items(), QStringList({"a.zip", "b.zip", "C.zip"}));
}

TEST_F(MainFormTest, TabVisitsTheControlsInLayoutOrder) {
    // Nine stops form a ring. The first is repeated at the end, so the ninth Tab has to wrap round
    // from SFSet to PPFSet.
    const QList<QWidget*> order{form->PPFSet,  form->DLFolder, form->DLFSet,   form->FileList,
                                form->Extract, form->PPFolder, form->CopyFlag, form->StoreFolder,
                                form->SFSet,   form->PPFSet};
    // Starts at 1 because entry 0 already has the focus. The key goes to whichever widget has it
    // at that moment, so one wrong stop shifts the steps after it as well.
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // An editable combo box holds a line edit of its own. Focus reported there counts as focus
        // on the combo box.
        if (focus == form->PPFolder->lineEdit())
            focus = form->PPFolder;
        EXPECT_EQ(focus, order[i]) << "step " << i;
    }
}

// Qt text fields claim editing keys such as Ctrl+A and Ctrl+X before shortcuts are tried, so the
// menu gets them only if the window arranges it. The cases put the focus in plain fields, in the
// combo box's line edit and in the list.
TEST_F(MainFormTest, MenuTakesItsShortcutsBeforeAnEditField) {
    struct Case {
        QWidget* field;
        QAction* action;
        Qt::Key key;
    };
    const Case table[] = {
        {form->DLFolder, form->ShowAbout, Qt::Key_A},
        {form->StoreFolder, form->FontSet, Qt::Key_F},
        {form->PPFolder->lineEdit(), form->ShowAbout, Qt::Key_A},
        {form->FileList, form->ShowAbout, Qt::Key_A},
    };
    for (const auto& [field, action, key] : table) {
        QSignalSpy triggered(action, &QAction::triggered);
        // The command opens a modal dialog inside keyClick, which returns only after that dialog
        // has closed. The answer must therefore be queued before the key is sent.
        test::whenModalShown([](QWidget* modal) {
            if (auto* about = qobject_cast<TAboutBox*>(modal))
                about->Button1->click();
            else
                qobject_cast<QDialog*>(modal)->reject();
        });
        field->setFocus();
        QTest::keyClick(field, key, Qt::ControlModifier);
        EXPECT_EQ(triggered.size(), 1) << field->objectName().toStdString();
    }
    // In an extended-selection list Ctrl+A selects every row. Zero selected rows after the last
    // case shows that the list did not act on the key too.
    EXPECT_EQ(form->FileList->selectedCount(), 0);

    form->DLFolder->setText(downloads.path());
    form->DLFolder->setFocus();
    // With the whole text selected, a field that took Ctrl+X for itself would end up empty. The
    // text left unchanged and the window hidden show that the menu had the key.
    form->DLFolder->selectAll();
    QTest::keyClick(form->DLFolder, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(form->DLFolder->text(), downloads.path()) << "Ctrl+X cut the text instead of exiting";
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainFormTest, EnterPressesTheFocusedButtonAsSpaceDoes) {
    // Extract is handed a null pointer in place of a real archiver, so its three presses do not
    // depend on what is installed on the machine.
    form->loadArchiver = [] { return std::unique_ptr<ArchiverLibrary>(); };
    for (QPushButton* button : {form->PPFSet, form->DLFSet, form->Extract, form->SFSet}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            QSignalSpy clicked(button, &QPushButton::clicked);
            // The three browse buttons open a dialog that blocks keyClick until it is answered.
            // For Extract nothing is queued, since an answer left waiting could go to the dialog
            // of a later press.
            const bool opensPicker = button != form->Extract;
            if (opensPicker)
                test::whenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
            button->setFocus();
            QTest::keyClick(button, key);
            EXPECT_EQ(clicked.size(), 1) << button->objectName().toStdString() << " key " << key;
            if (opensPicker && clicked.isEmpty())
                QTest::keyClick(button, Qt::Key_Space); // let the pending answer close the picker
        }
    }
}

TEST_F(MainFormTest, CopyFlagEnablesTheStoreFolderAndKeepsItsText) {
    form->StoreFolder->setText("/store");
    // The box starts checked, so this first click clears it and the second one below sets it
    // again.
    form->CopyFlag->click();
    EXPECT_FALSE(form->StoreFolder->isEnabled());
    EXPECT_FALSE(form->SFSet->isEnabled());
    EXPECT_EQ(form->StoreFolder->text(), "/store");
    form->CopyFlag->click();
    EXPECT_TRUE(form->StoreFolder->isEnabled());
    EXPECT_TRUE(form->SFSet->isEnabled());
}

TEST_F(MainFormTest, PointingAtAnotherFolderReadsItAndMakesItCurrent) {
    QTemporaryDir other;
    touch(other.path() + "/x.zip");
    // Row 0 exists in the new folder's list too, so the count of zero below shows that the
    // selection was dropped and not carried over by row number.
    form->FileList->setItemSelected(0, true);
    // Setting the text is enough: the folder is read without Enter or a loss of focus.
    form->DLFolder->setText(other.path());
    EXPECT_EQ(form->FileList->items(), QStringList{"x.zip"});
    EXPECT_EQ(form->FileList->selectedCount(), 0);
    // The current path comes back with symbolic links resolved, so the temporary path is resolved
    // before the two are compared.
    EXPECT_EQ(QDir::currentPath(), QDir(other.path()).canonicalPath());
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(MainFormTest, TheSameFolderAgainIsNeitherReadNorDeselected) {
    form->FileList->setItemSelected(1, true);
    // This file is the telltale: reading the folder again would make the list four names long.
    touch(downloads.path() + "/new.zip");
    // A trailing slash or "/." names the same folder, so the comparison cannot be one of plain
    // text.
    for (const QString& same : {downloads.path(), downloads.path() + "/", downloads.path() + "/."}) {
        form->DLFolder->setText(same);
        EXPECT_EQ(form->FileList->items(), QStringList({"a.zip", "b.zip", "C.zip"})) << same.toStdString();
        EXPECT_TRUE(form->FileList->isItemSelected(1));
    }
    // An empty field is not taken for a folder: the list keeps the last one and no error is shown.
    form->DLFolder->setText(QString());
    EXPECT_EQ(form->FileList->folder(), downloads.path());
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(MainFormTest, NamesInAnyEncodingAreListedWithTheirBytesAndShownReadably) {
    for (const test::OddName& odd : test::oddNames()) {
        // A fresh root for each name keeps the folders apart, so the list holds exactly one file
        // every time.
        test::ScratchDir root;
        const QString folder = joinPath(root.path(), textFromBytes(odd.bytes));
        test::makeFolder(folder);
        const QByteArray fileName = odd.bytes + ".zip";
        touch(joinPath(folder, textFromBytes(fileName)));

        form->DLFolder->setText(folder);
        EXPECT_TRUE(boxes.boxes.isEmpty()) << odd.what;
        EXPECT_EQ(bytesFromText(form->FileList->folder()), bytesFromText(folder)) << odd.what;
        // The checks below index the first item, so the test stops here when the list is empty.
        ASSERT_EQ(form->FileList->items().size(), 1) << odd.what;
        EXPECT_EQ(bytesFromText(form->FileList->items()[0]), fileName) << odd.what;
        // items() carries the name with its exact bytes, while the model's display text is the
        // readable form. The two may differ, and only the first can lead back to the file.
        EXPECT_EQ(form->FileList->model()->index(0, 0).data().toString(), odd.shown + ".zip") << odd.what;
        // The field keeps the bytes too, for the run and the settings.
        EXPECT_EQ(bytesFromText(form->DLFolder->text()), bytesFromText(folder)) << odd.what;
    }
}

TEST_F(MainFormTest, AFolderThatCannotBeEnteredIsShownAndTheListStays) {
    QTemporaryDir vanished;
    // The path is copied first, then the folder is removed, which leaves the name of a folder that
    // did exist.
    const QString gone = vanished.path();
    vanished.remove();
    form->FileList->setItemSelected(2, true);
    const QString file = downloads.path() + "/a.zip";
    // A path that leads nowhere and a folder since removed give the same message. An existing file
    // used as a folder gives another.
    const std::pair<QString, QString> table[] = {
        {downloads.path() + "/nowhere", QStringLiteral("ﾌｧｲﾙが見つかりません.")},
        {gone, QStringLiteral("ﾌｧｲﾙが見つかりません.")},
        {file, QStringLiteral("不正なﾌｧｲﾙ名です.")},
    };
    for (const auto& [text, shown] : table) {
        // Cleared for each row, so that the comparison below also proves that just one box was
        // shown.
        boxes.boxes.clear();
        form->DLFolder->setText(text);
        EXPECT_EQ(boxes.texts(), QStringList{shown}) << text.toStdString();
        EXPECT_EQ(form->FileList->folder(), downloads.path());
        EXPECT_EQ(form->FileList->items(), QStringList({"a.zip", "b.zip", "C.zip"}));
        EXPECT_TRUE(form->FileList->isItemSelected(2));
    }
    // The window goes on working after the failures.
    QTemporaryDir other;
    form->DLFolder->setText(other.path());
    EXPECT_TRUE(form->FileList->items().isEmpty());
}

TEST_F(MainFormTest, DoubleClickLeavesOnlyTheClickedFileSelected) {
    QSignalSpy doubleClicked(form->FileList, &FileListBox::fileDoubleClicked);
    form->FileList->setItemSelected(0, true);
    form->FileList->setItemSelected(2, true);
    const QRect second = form->FileList->visualRect(form->FileList->model()->index(1, 0));
    // A double-click is a press and release followed by a double-click event.
    QTest::mouseClick(form->FileList->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    // With Ctrl held, the click adds row 1 to rows 0 and 2, which makes three selected. The
    // double-click then has to bring that down to row 1 alone.
    QTest::mouseDClick(form->FileList->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    EXPECT_EQ(doubleClicked.size(), 1);
    EXPECT_EQ(form->FileList->selectedCount(), 1);
    EXPECT_TRUE(form->FileList->isItemSelected(1));
}

} // namespace
} // namespace ostrilo
