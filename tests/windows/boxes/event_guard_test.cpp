// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/exception.h"
#include "support/box_recorder.h"
#include "windows/boxes/event_guard.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

TEST(EventGuardTest, FailureIsShownAndTheNextEventIsHandled) {
    test::BoxRecorder boxes;
    QPushButton button;
    int runs = 0;
    // The handler throws on its first run only. The exception must stop inside guarded(), because
    // Qt does not support exceptions passing through its signal delivery, and the second click
    // must still reach the handler, which makes two runs but one box.
    QObject::connect(&button, &QPushButton::clicked, guarded([&runs] {
        ++runs;
        if (runs == 1)
            throw EInOutError(2);
    }));
    button.click();
    button.click();
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Ostrilo"));
    EXPECT_EQ(boxes.boxes[0].icon, BoxIcon::Critical);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("ﾌｧｲﾙが見つかりません."));
}

TEST(EventGuardTest, ForeignExceptionsAreShownToo) {
    test::BoxRecorder boxes;
    runGuarded([] { throw std::runtime_error("out of luck"); });
    runGuarded([] { throw 42; });
    // The text of a standard exception gets a full stop; a thrown int carries no text, so the
    // unknown error wording stands in.
    EXPECT_EQ(boxes.texts(), QStringList({"out of luck.", "不明なｴﾗｰ."}));
}

TEST(EventGuardTest, MouseGrabIsReleasedBeforeTheBox) {
    test::BoxRecorder boxes;
    QWidget widget;
    widget.show();
    // Starts as non-null, so the test also fails if no box is ever asked for.
    QWidget* grabberDuringBox = &widget;
    boxes.onBox = [&](const BoxRequest&) { grabberDuringBox = QWidget::mouseGrabber(); };
    runGuarded([&widget] {
        widget.grabMouse();
        throw Exception(QStringLiteral("x"));
    });
    EXPECT_EQ(grabberDuringBox, nullptr);
    widget.close();
}

} // namespace
} // namespace ostrilo
