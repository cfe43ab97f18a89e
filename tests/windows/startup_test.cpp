/*
 * Checks how runMainWindow ends, with a factory that throws and with one that returns a plain
 * widget. An exception from the factory becomes one critical box and status 0, while a window that
 * closes itself from inside the event loop gives status 0 and no box.
 */
#include "base/exception.h"
#include "support/box_recorder.h"
#include "windows/startup.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

TEST(StartupTest, FailureWhileCreatingTheWindowShowsOneBoxAndNoWindow) {
    test::BoxRecorder boxes;
    const int status = runMainWindow([]() -> std::unique_ptr<QWidget> {
        throw ERegistryException(QStringLiteral("'DLPATH' のﾃﾞｰﾀ型が不正です"));
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Ostrilo"));
    EXPECT_EQ(boxes.boxes[0].icon, BoxIcon::Critical);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("'DLPATH' のﾃﾞｰﾀ型が不正です."));
    // Looks at every top-level widget in the process, as the factory handed back no window to ask.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible());
}

TEST(StartupTest, ClosingTheWindowEndsTheLoopWithStatusZero) {
    test::BoxRecorder boxes;
    bool wasShown = false;
    const int status = runMainWindow([&wasShown] {
        auto window = std::make_unique<QWidget>();
        // Queued before the loop starts, so it runs only after the window is shown.
        QTimer::singleShot(0, window.get(), [w = window.get(), &wasShown] {
            wasShown = w->isVisible();
            w->close();
        });
        return window;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(wasShown);
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

} // namespace
} // namespace ostrilo
