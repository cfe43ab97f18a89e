// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"
#include "settings/settings_key.h"
#include "support/box_recorder.h"
#include "support/kind_questions.h"
#include "support/scoped_settings.h"
#include "windows/main/file_list_box.h"
#include "windows/main/main_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// Sends made-up drag events to a shown main window and checks what it does with them: archives are
// extracted, a folder dropped on a field is typed into it, and the rest is refused without a
// change. local() turns paths into URLs, and dragOnto() aims at a widget's centre and hands over
// to drag(), which sends an enter, a move and then a drop or a leave. The window has to be shown
// first, because the events go to its QWindow, which does not exist before. The fixture fills the
// folders and fields for each test, and state() takes the snapshot compared before and after a
// drop.
const QString kUnsupported = QStringLiteral("サポートしないファイルです");

QList<QUrl> local(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

// A drag as the window system delivers it: to the window, which finds the
// widget beneath the pointer, then a move and either a drop or a leave.
struct Drag {
    bool acceptedOnMove = false;
    // Stays false when the drag ends in a leave, just as action stays at IgnoreAction; both mean
    // something only after a drop.
    bool acceptedOnDrop = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// `at` is in the coordinates of `over`, which must be the window itself or lie inside it for
// mapTo() to work. The widget is not told of the drag directly: the window finds it from the
// position, so a child lying on top of `over` at that point gets the drag instead.
Drag drag(QWidget* window, QWidget* over, QPoint at, const QList<QUrl>& urls, bool drop = true,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // May live on the stack, since sendEvent() returns only after the event has been handled and
    // no event outlives this call.
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint position = over->mapTo(window, at);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QWindow* handle = window->windowHandle();
    Drag result;
    QDragEnterEvent enter(position, actions, &mime, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(handle, &enter);
    QDragMoveEvent move(position, actions, &mime, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(handle, &move);
    // Readable at once because the event was delivered synchronously; the answer is the one the
    // window gave to this move.
    result.acceptedOnMove = move.isAccepted();
    // The drag is ended either way, so that the window does not keep a current drag target into
    // the next call.
    if (drop) {
        QDropEvent dropped(position, actions, &mime, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(handle, &dropped);
        result.acceptedOnDrop = dropped.isAccepted();
        result.action = dropped.dropAction();
    } else {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(handle, &leave);
    }
    return result;
}

Drag dragOnto(QWidget* window, QWidget* over, const QList<QUrl>& urls, bool drop = true,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return drag(window, over, over->rect().center(), urls, drop, modifiers);
}

class MainFormDropTest : public testing::Test {
protected:
    // The current folder is changed before the window is made, because its file list starts there
    // when no download folder is stored. The fields are filled after that, through the same
    // setters a change in the window would go through, so their values are in the settings file
    // before a test takes its first state().
    void SetUp() override {
        for (const char* folder : {"downloads", "PostPet", "store", "one", "two", "folder"})
            ASSERT_TRUE(QDir(root.path()).mkdir(folder));
        test::writeZip(path("downloads/listed.zip"), {{"bird.pac", "bird"}});
        test::writeZip(path("one/a.zip"), {{"dog.pac", "dog"}});
        test::writeZip(path("two/b.zip"), {{"cat.pac", "cat"}});
        test::writeBytes(path("one/bad.zip"), "no zip at all");
        QDir::setCurrent(root.path());
        form = std::make_unique<TMainForm>();
        form->show();
        form->PPFolder->setEditText(path("PostPet"));
        form->StoreFolder->setText(path("store"));
        form->DLFolder->setText(path("downloads"));
    }
    void TearDown() override { form->close(); }

    QString path(const QString& relative) const { return root.path() + "/" + relative; }
    // What a drop could have changed: the three fields, the list and the settings.
    QStringList state() const {
        // The settings go in as the text of the whole file, so a write to any key shows up, not
        // just one to the three folders.
        return {form->PPFolder->currentText(),     form->DLFolder->text(),
                form->StoreFolder->text(),         form->FileList->folder(),
                form->FileList->items().join('|'), QString::fromUtf8(test::readBytes(settings.file()))};
    }

    // Members are destroyed in reverse order: the window goes first, while the box recorder, the
    // folders and the settings it uses are still there.
    test::ScopedSettings settings;
    QTemporaryDir root;
    test::BoxRecorder boxes;
    std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormDropTest, ArchivesDroppedOnTheWindowAreExtractedInTheOrderGiven) {
    // Taken before the run, to show at the end that extracting dropped archives leaves the fields,
    // the list and the settings as they were.
    const QStringList before = state();
    QStringList asked;
    test::confirmQuestions(2, &asked);
    // Shift asks the source for a move.
    const Drag result = dragOnto(form.get(), form->FileList, local({path("two/b.zip"), path("one/a.zip")}),
                                 true, Qt::ShiftModifier);
    EXPECT_TRUE(result.acceptedOnMove);
    EXPECT_TRUE(result.acceptedOnDrop);
    EXPECT_EQ(result.action, Qt::CopyAction) << "a move would let the source delete the archives";
    // Keeps the event loop turning for up to five seconds until both archives have brought their
    // box, so that the checks below see a finished run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.boxes.size() == 2; }, 5000));
    // b.zip was given first, so its cat.pac must be asked about first; sorting by name would have
    // put dog.pac from a.zip ahead.
    EXPECT_EQ(asked, QStringList({QStringLiteral("対象：cat.pacは"), QStringLiteral("対象：dog.pacは")}));
    EXPECT_EQ(boxes.texts(), QStringList(2, QStringLiteral("解凍しました")));
    EXPECT_EQ(test::filesBelow(path("PostPet")),
              QStringList({QStringLiteral("おやつ/cat.pac"), QStringLiteral("おやつ/dog.pac")}));
    EXPECT_EQ(state(), before);
}

TEST_F(MainFormDropTest, ArchivesAreTakenAnywhereButOnTheFolderFields) {
    // The casts give the braced list one element type, without which the loop could not deduce it.
    // These drags end in a leave, so nothing is extracted and the same archive serves for every
    // widget.
    for (QWidget* over : {static_cast<QWidget*>(form->FileList), static_cast<QWidget*>(form->Extract),
                          static_cast<QWidget*>(form->Label2), static_cast<QWidget*>(form->CopyFlag),
                          static_cast<QWidget*>(form->SFSet), static_cast<QWidget*>(form->menuBar())})
        EXPECT_TRUE(dragOnto(form.get(), over, local({path("one/a.zip")}), false).acceptedOnMove)
            << over->objectName().toStdString();
}

// While archives held over the window would be taken, the file list is
// tinted; over a folder field, and once the drag has left, it is not.
TEST_F(MainFormDropTest, TheFileListIsTintedWhileArchivesWouldBeTaken) {
    const QColor normal = form->FileList->palette().color(QPalette::Base);
    QMimeData mime;
    mime.setUrls(local({path("one/a.zip")}));
    QWindow* handle = form->windowHandle();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    auto position = [this](QWidget* over) { return over->mapTo(form.get(), over->rect().center()); };
    QDragEnterEvent enter(position(form->FileList), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    // The events are sent by hand here because drag() ends the drag before it returns, and the
    // tint has to be looked at between the moves of a single drag.
    QCoreApplication::sendEvent(handle, &enter);
    // The last row goes back to the list after two folder fields, to show that the tint returns
    // and is not just lost once.
    const struct {
        QWidget* over;
        bool tinted;
    } moves[] = {{form->FileList, true},
                 {form->Extract, true},
                 {form->DLFolder, false},
                 {form->PPFolder, false},
                 {form->FileList, true}};
    for (const auto& [over, tinted] : moves) {
        QDragMoveEvent move(position(over), actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &move);
        EXPECT_EQ(form->FileList->palette().color(QPalette::Base) != normal, tinted)
            << over->objectName().toStdString();
    }
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(handle, &leave);
    EXPECT_EQ(form->FileList->palette().color(QPalette::Base), normal);
}

TEST_F(MainFormDropTest, AFolderDroppedOnAFieldIsTypedIntoIt) {
    struct Case {
        QWidget* over;
        const char* value;
        // Reads the field back after the drop; a line edit and a combo box give their text by
        // different calls.
        std::function<QString()> text;
    };
    const Case table[] = {
        {form->DLFolder, "DLPATH", [this] { return form->DLFolder->text(); }},
        {form->StoreFolder, "SHPATH", [this] { return form->StoreFolder->text(); }},
        {form->PPFolder->lineEdit(), "PPPATH", [this] { return form->PPFolder->currentText(); }},
    };
    for (const Case& c : table) {
        // A folder of its own for each field, such as "folder-DLPATH", so that a path landing in
        // the wrong field or under the wrong key is noticed.
        const QString folder = path(QStringLiteral("folder-") + c.value);
        ASSERT_TRUE(QDir().mkdir(folder));
        const Drag result = dragOnto(form.get(), c.over, local({folder}));
        EXPECT_TRUE(result.acceptedOnMove) << c.value;
        EXPECT_TRUE(result.acceptedOnDrop) << c.value;
        EXPECT_EQ(c.text(), folder) << c.value;
        EXPECT_EQ(SettingsKey().read(c.value), folder) << c.value;
    }
    // The download folder's list follows, as after typing.
    EXPECT_EQ(form->FileList->folder(), path("folder-DLPATH"));

    // Beside the combo box's text, over its arrow.
    const Drag arrow =
        drag(form.get(), form->PPFolder, {form->PPFolder->width() - 4, 10}, local({path("one")}));
    EXPECT_TRUE(arrow.acceptedOnDrop);
    EXPECT_EQ(form->PPFolder->currentText(), path("one"));
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(MainFormDropTest, WhatTheWindowCannotTakeIsRefusedAndChangesNothing) {
    // Unchecked before the snapshot, so that whatever the box itself changes is already part of
    // `before`.
    form->CopyFlag->setChecked(false); // the store folder cannot be typed in
    const QStringList before = state();
    struct Case {
        const char* what;
        QWidget* over;
        QList<QUrl> urls;
    };
    const QList<QUrl> archive = local({path("one/bad.zip")});
    const Case table[] = {
        {"a folder on the list", form->FileList, local({path("folder")})},
        {"an archive and a folder", form->FileList, local({path("one/bad.zip"), path("folder")})},
        {"a remote archive", form->FileList, {QUrl("https://example.org/bad.zip")}},
        {"no address at all", form->FileList, {}},
        {"an archive on the download folder", form->DLFolder, archive},
        {"an archive on the store folder", form->StoreFolder, archive},
        {"an archive on the PostPet folder", form->PPFolder->lineEdit(), archive},
        {"an archive on the combo box's arrow", form->PPFolder, archive},
        {"two folders on the download folder", form->DLFolder, local({path("one"), path("two")})},
        {"a folder on the disabled store folder", form->StoreFolder, local({path("folder")})},
    };
    for (const Case& c : table) {
        QPoint at = c.over->rect().center();
        // Moves the point from the text to the arrow: for a combo box 200 wide, x goes from 99 to
        // 196. At the centre the line edit would get the drag, which is a row of its own.
        if (c.over == form->PPFolder)
            at.setX(c.over->width() - 4);
        // The drop is sent even though the move was refused, so the window has to turn it down a
        // second time.
        const Drag result = drag(form.get(), c.over, at, c.urls);
        EXPECT_FALSE(result.acceptedOnMove) << c.what;
        EXPECT_FALSE(result.acceptedOnDrop) << c.what;
        // A run, had one been started, would show the archive refused.
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.boxes.isEmpty()) << c.what;
        // One snapshot serves for the whole table, since no row may change anything for the next.
        EXPECT_EQ(state(), before) << c.what;
    }
}

} // namespace
} // namespace ostrilo
