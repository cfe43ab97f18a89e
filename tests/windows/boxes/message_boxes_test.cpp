// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "support/modal.h"
#include "support/odd_names.h"
#include "windows/boxes/message_boxes.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// What one box showed, copied out while it was open, since the box may be gone once the opening
// call returns. A box that was never read leaves the defaults, whose empty caption and text match
// none of the expectations.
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
        // The values follow the order of the fields in Seen; the empty braces are the buttons,
        // which the loop below fills in.
        seen = {box->windowTitle(), box->icon(), box->text(), {}, box->windowModality()};
        for (QAbstractButton* button : box->buttons())
            seen.buttons.append(button->text());
        // The click ends the wait inside open(), so it comes after everything has been read.
        box->buttons().front()->click();
    });
    open();
    return seen;
}

TEST(MessageBoxesTest, ErrorAndFailureBoxesHaveTheirCaptionIconTextAndOneOkButton) {
    const Seen error = showAndRead([] { ShowError(QStringLiteral("サポートしないファイルです")); });
    EXPECT_EQ(error.caption, QStringLiteral("エラー"));
    EXPECT_EQ(error.icon, QMessageBox::Warning);
    EXPECT_EQ(error.text, QStringLiteral("サポートしないファイルです"));
    EXPECT_EQ(error.buttons, QStringList{"OK"});
    EXPECT_EQ(error.modality, Qt::ApplicationModal);

    const Seen failure = showAndRead([] { ShowFailure(EInOutError(2)); });
    EXPECT_EQ(failure.caption, QStringLiteral("Ostrilo"));
    EXPECT_EQ(failure.icon, QMessageBox::Critical);
    // The failure box adds a full stop to the message, which the error box above does not.
    EXPECT_EQ(failure.text, QStringLiteral("ﾌｧｲﾙが見つかりません."));
    EXPECT_EQ(failure.buttons, QStringList{"OK"});
    EXPECT_EQ(failure.modality, Qt::ApplicationModal);
}

// The information box is just large enough for its text, wrapped to half
// the screen at most, with the button centred below it, and wide enough for
// a title bar to show its caption beside its icon and three buttons.
TEST(MessageBoxesTest, InformationBoxFitsItsTextWithTheButtonCentredBelow) {
    // Three shapes of text: one short line of 6 characters, 360 Japanese characters with no space
    // to break at, and English that wraps between words. trimmed() drops the space that the last
    // repeat leaves at the end.
    const QString texts[] = {
        QStringLiteral("解凍しました"),
        QStringLiteral("解凍しました").repeated(60),
        QStringLiteral("The entry was extracted into the folder. ").repeated(20).trimmed(),
    };
    for (const QString& text : texts) {
        test::whenModalShown([&text](QWidget* box) {
            const QList<QLabel*> labels = box->findChildren<QLabel*>();
            const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
            if (labels.size() != 1 || buttons.size() != 1) {
                // Reported without ASSERT, because the box must still be closed before returning;
                // otherwise ShowInfo would go on waiting. An icon would show up here as a second
                // label.
                ADD_FAILURE() << "not one text and one button, and no icon";
                box->close();
                return;
            }
            const QLabel* label = labels.front();
            QPushButton* ok = buttons.front();
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Ostrilo"));
            EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
            EXPECT_EQ(label->text(), text);
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_EQ(label->font().family(), QApplication::font("QMessageBox").family());
            EXPECT_EQ(ok->text(), "OK");
            EXPECT_TRUE(ok->isDefault());

            // The text is measured again at the width the label really has. The rectangle has no
            // height of its own, so the result is the height the wrapped lines need, and the label
            // must match it exactly.
            const QRect wrapped =
                label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 0), Qt::TextWordWrap, text);
            EXPECT_LE(label->width(), box->screen()->geometry().width() / 2);
            // The least box width that leaves room for the caption: if the caption measures 48
            // pixels, the box must be at least 160 wide.
            const int captionRoom =
                QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance("Ostrilo") + 112;
            EXPECT_EQ(label->height(), wrapped.height()) << "the text is cut off, or the box is too high";
            EXPECT_GE(label->width(), std::max(wrapped.width(), ok->width())) << "the text is cut off";
            EXPECT_GE(box->width(), captionRoom) << "the caption has no room";
            // A label wider than both its text and the button can only have been widened for the
            // caption. The box may then exceed that need by 32 pixels at most, so with a need of
            // 160 it may be 160 to 192 wide.
            if (label->width() > std::max(wrapped.width(), ok->width())) {
                EXPECT_LE(box->width(), captionRoom + 32) << "the box is wider than its caption needs";
            }
            // Only the first text has 6 characters; the other two must run to more than two lines.
            if (text.size() > 6) {
                EXPECT_GT(wrapped.height(), 2 * label->fontMetrics().lineSpacing()) << "not wrapped";
            }

            const QRect t = label->geometry(), b = ok->geometry();
            EXPECT_GT(b.top(), t.bottom()) << "the button is not below the text";
            // QRect::right() is the last pixel inside, hence the 1 taken off. An odd remainder
            // cannot be halved: a button 75 wide in a box of 200 leaves 62 pixels on one side and
            // 63 on the other, so a difference of 1 is allowed.
            EXPECT_LE(std::abs(b.left() - (box->width() - 1 - b.right())), 1) << "the button is not centred";
            // One margin all round.
            EXPECT_EQ(t.left(), box->width() - 1 - t.right());
            EXPECT_EQ(t.top(), box->height() - 1 - b.bottom());
            EXPECT_EQ(t.top(), t.left());
            ok->click();
        });
        ShowInfo(text);
    }
}

TEST(MessageBoxesTest, EnterEscAndTheCloseBoxCloseTheInformationBox) {
    const struct {
        const char* what;
        std::function<void(QWidget*)> close;
    } table[] = {
        {"Enter", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }},
        {"Esc", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"close box", [](QWidget* box) { box->close(); }},
    };
    for (const auto& [what, close] : table) {
        // The names from the structured binding are copied through init-captures, as not every C++
        // standard lets a lambda capture them directly.
        test::whenModalShown([what = what, close = close](QWidget* box) {
            close(box);
            // A box that ignored the key is closed by its button, so that ShowInfo returns and the
            // next way is still tried.
            if (box->isVisible()) {
                ADD_FAILURE() << what << " left the box open";
                box->findChild<QPushButton*>()->click();
            }
        });
        ShowInfo(QStringLiteral("解凍しました"));
    }
}

TEST(MessageBoxesTest, MarkupInATextIsShownAsItStands) {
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
        QList<QLabel*> labels;
        // Labels are picked by their exact text, so markup that was altered on its way to the box
        // leaves the list empty and fails the count below. After open() returns only that count is
        // used, since the labels may have gone with their box.
        test::whenModalShown([&](QWidget* modal) {
            for (QLabel* label : modal->findChildren<QLabel*>())
                if (label->text() == c.shown)
                    labels.append(label);
            for (const QLabel* label : labels)
                EXPECT_TRUE(test::showsAsItStands(label)) << c.what;
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(modal, &enter);
        });
        c.open();
        EXPECT_EQ(labels.size(), 1) << c.what;
    }
}

} // namespace
} // namespace ostrilo
