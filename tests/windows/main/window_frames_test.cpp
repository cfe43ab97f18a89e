// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "support/modal.h"
#include "support/scoped_settings.h"
#include "windows/about/about_box.h"
#include "windows/boxes/message_boxes.h"
#include "windows/confirm/ext_query_dlg.h"
#include "windows/face/face_dialog.h"
#include "windows/main/main_form.h"
#include "windows/picker/pp_set_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// Frame and caption bar included, the window's middle is the middle of the
// screen's available area, to the pixel that an odd size leaves over.
void expectCentredOnScreen(QWidget* window, const char* what) {
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    // Until the window system has reported the decorations, the frame equals the bare window, and
    // the centring checks below would leave the caption bar out.
    EXPECT_NE(frame, window->geometry()) << what << ": the frame is not known";
    // Left plus right is twice the middle, which avoids halving. On a screen from 0 to 1919 the
    // sum is 1919. A frame 331 wide at 794 ends at 1124 and gives 1918, which is off by 1 and
    // passes; at 793 it gives 1916, off by 3, and fails.
    EXPECT_LE(std::abs((frame.left() + frame.right()) - (available.left() + available.right())), 1)
        << what << ": frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height();
    EXPECT_LE(std::abs((frame.top() + frame.bottom()) - (available.top() + available.bottom())), 1)
        << what << ": frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height();
}

// Keeps a main window on screen to own the dialogs. The temporary folder is made current before
// the window is built, so the window does not start on whatever folder the test run was launched
// from.
class WindowFramesTest : public testing::Test {
protected:
    void SetUp() override {
        QDir::setCurrent(folder.path());
        form = std::make_unique<TMainForm>();
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    void TearDown() override { form->close(); }

    test::ScopedSettings settings;
    QTemporaryDir folder;
    std::unique_ptr<TMainForm> form;
};

TEST_F(WindowFramesTest, TheMainWindowOpensCentred) {
    expectCentredOnScreen(form.get(), "main window");
}

// The dialogs follow the screen, not the main window, wherever it stands.
TEST_F(WindowFramesTest, DialogsOpenCentredWhereverTheMainWindowStands) {
    // The table holds functions that build the dialogs, not the dialogs themselves, so that each
    // one is created after the main window has moved.
    const struct {
        const char* what;
        std::function<QDialog*(QWidget*)> create;
    } table[] = {
        {"picker", [](QWidget* owner) { return new TPPSetForm(owner); }},
        {"About box", [](QWidget* owner) { return new TAboutBox(owner); }},
        {"face dialog", [](QWidget* owner) { return new FaceDialog(QStringLiteral("IPAPGothic"), owner); }},
        {"confirmation dialog", [](QWidget* owner) { return new TExtQueryDlg(owner); }},
    };
    // The list is filled before the first move, so form->pos() is the place where the window
    // opened. Two places and four dialogs make eight showings.
    for (const QPoint mainAt : {form->pos(), QPoint(20, 20)}) {
        form->move(mainAt);
        for (const auto& [what, create] : table) {
            // The dialog is deleted at the end of each round, before its owner. Qt takes a deleted
            // child off its parent, so it is not deleted twice.
            const std::unique_ptr<QDialog> dialog(create(form.get()));
            // show() returns at once, unlike exec(), so the frame can be measured right here.
            dialog->show();
            expectCentredOnScreen(dialog.get(), what);
            dialog->hide();
        }
    }
}

TEST_F(WindowFramesTest, BoxesOpenCentredWhereverTheMainWindowStands) {
    const struct {
        const char* what;
        std::function<void()> show;
    } table[] = {
        {"error box", [] { ShowError(QStringLiteral("サポートしないファイルです")); }},
        {"information box", [] { ShowInfo(QStringLiteral("解凍しました")); }},
        {"failure box", [] { ShowFailure(EInOutError(2)); }},
    };
    form->move(20, 20);
    for (const auto& [what, show] : table) {
        // The measuring happens inside the callback. Without this flag a box that did not appear
        // would pass unnoticed.
        bool seen = false;
        // The box holds up show() until it is closed, so the check is queued first and ends by
        // pressing a button. The copy of what is needed because C++17 does not let a lambda
        // capture a structured binding directly.
        test::whenModalShown([&seen, what = what](QWidget* box) {
            seen = true;
            expectCentredOnScreen(box, what);
            box->findChild<QAbstractButton*>()->click();
        });
        show();
        EXPECT_TRUE(seen) << what;
    }
}

TEST_F(WindowFramesTest, MainWindowAndPickerCanBeMadeSmallerThanTheirLayouts) {
    TPPSetForm picker(form.get());
    picker.show();
    for (QWidget* window : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(&picker)}) {
        // Taken before the resize and compared afterwards with the same first button, to show that
        // the contents stay put while the window shrinks.
        const QRect button = window->findChildren<QPushButton*>().front()->geometry();
        // Well below the main window's 331 by 398 contents. Getting exactly this size shows that
        // no minimum size holds the window back.
        window->resize(160, 120);
        EXPECT_EQ(window->size(), QSize(160, 120)) << window->objectName().toStdString();
        EXPECT_EQ(window->findChildren<QPushButton*>().front()->geometry(), button)
            << window->objectName().toStdString() << ": a control moved";
    }
    picker.hide();
}

TEST_F(WindowFramesTest, CaptionBarButtons) {
    TPPSetForm picker(form.get());
    TExtQueryDlg confirm(form.get());
    TAboutBox about(form.get());
    // The flags are set on construction, so none of these windows has to be shown. The About box
    // has no close button either and must be left another way.
    const struct {
        QWidget* window;
        bool minimise, maximise, close;
    } table[] = {
        {&picker, true, true, true},
        {&confirm, false, false, true},
        {&about, false, false, false},
    };
    for (const auto& [window, minimise, maximise, close] : table) {
        const Qt::WindowFlags flags = window->windowFlags();
        const std::string name = window->objectName().toStdString();
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), minimise) << name;
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), maximise) << name;
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), close) << name;
    }
}

} // namespace
} // namespace ostrilo
