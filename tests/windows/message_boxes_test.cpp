/*
 * Opens the error, information and failure boxes for real and checks their caption, icon, text and
 * buttons, how they show markup, and that Escape closes the information box. Each box holds up its
 * caller until it is closed, so a test first queues a callback with whenModalShown and then opens
 * the box; the callback reads the box and closes it. What it learns is stored in variables outside
 * the callback, and the test checks those once the opening call has returned.
 */
#include "base/exception.h"
#include "support/modal.h"
#include "support/odd_names.h"
#include "windows/message_boxes.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// Copies of what the box showed, taken while it was open. If no box came up, the defaults stay and
// the caption and text comparisons fail.
struct Seen {
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QStringList buttons;
    Qt::WindowModality modality = Qt::NonModal;
};

// Opens one box on screen through the real presenter, reads it and closes it
// with its OK button.
Seen showAndRead(const std::function<void()>& open) {
    Seen seen;
    test::whenModalShown([&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->icon(), box->text(), {}, box->windowModality()};
        for (QAbstractButton* button : box->buttons())
            seen.buttons.append(button->text());
        // Last, because the click ends the box's own event loop and lets open() return.
        box->buttons().front()->click();
    });
    open();
    return seen;
}

TEST(MessageBoxesTest, EachBoxHasItsCaptionIconTextAndOneOkButton) {
    const Seen error = showAndRead([] { ShowError(QStringLiteral("サポートしないファイルです")); });
    EXPECT_EQ(error.caption, QStringLiteral("エラー"));
    EXPECT_EQ(error.icon, QMessageBox::Warning);
    EXPECT_EQ(error.text, QStringLiteral("サポートしないファイルです"));
    EXPECT_EQ(error.buttons, QStringList{"OK"});
    EXPECT_EQ(error.modality, Qt::ApplicationModal);

    const Seen info = showAndRead([] { ShowInfo(QStringLiteral("解凍しました")); });
    EXPECT_EQ(info.caption, QStringLiteral("Ostrilo"));
    EXPECT_EQ(info.icon, QMessageBox::NoIcon);
    EXPECT_EQ(info.text, QStringLiteral("解凍しました"));
    EXPECT_EQ(info.buttons, QStringList{"OK"});
    EXPECT_EQ(info.modality, Qt::ApplicationModal);

    // Code 2 becomes the "file not found" text, which already includes its full stop.
    const Seen failure = showAndRead([] { ShowFailure(EInOutError(2)); });
    EXPECT_EQ(failure.caption, QStringLiteral("Ostrilo"));
    EXPECT_EQ(failure.icon, QMessageBox::Critical);
    EXPECT_EQ(failure.text, QStringLiteral("ﾌｧｲﾙが見つかりません."));
    EXPECT_EQ(failure.buttons, QStringList{"OK"});
    EXPECT_EQ(failure.modality, Qt::ApplicationModal);
}

TEST(MessageBoxesTest, MarkupInATextIsShownAsItStands) {
    // The failure box ends the exception's text with a full stop, so its expected text differs
    // from the other two.
    const struct {
        const char* what;
        std::function<void()> open;
        QString shown;
    } table[] = {
        {"error", [] { ShowError(test::kMarkupText); }, test::kMarkupText},
        {"information", [] { ShowInfo(test::kMarkupText); }, test::kMarkupText},
        {"failure", [] { ShowFailure(Exception(test::kMarkupText)); }, test::kMarkupText + "."},
    };
    for (const auto& c : table) {
        // Declared outside the callback so that the count can be checked after the box has closed.
        // Only the size is used then, since the labels may be gone with their box.
        QList<QLabel*> labels;
        test::whenModalShown([&](QWidget* modal) {
            // A message box can hold other labels, such as the one for its icon, so the right one
            // is found by its text.
            for (QLabel* label : modal->findChildren<QLabel*>())
                if (label->text() == c.shown)
                    labels.append(label);
            for (const QLabel* label : labels)
                EXPECT_TRUE(test::showsAsItStands(label)) << c.what;
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(modal, &enter);
        });
        c.open();
        // One label and no more. A count of 0 also reveals a box that did not open, or a text that
        // was altered on its way to the screen.
        EXPECT_EQ(labels.size(), 1) << c.what;
    }
}

TEST(MessageBoxesTest, EscapeClosesTheInformationBox) {
    bool closed = false;
    test::whenModalShown([&closed](QWidget* modal) {
        closed = true;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(modal, &escape);
    });
    // Returns only once the box has closed, so getting past this line shows that Escape worked.
    // The flag shows that there was a box to close.
    ShowInfo(QStringLiteral("解凍しました"));
    EXPECT_TRUE(closed);
}

} // namespace
} // namespace ostrilo
