// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/screen_centre.h"

#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// A window larger than the screen's available area, as the main window is
// on a small screen at a large scale, keeps its caption bar on the screen;
// along a side that fits it is still centred.
TEST(ScreenCentreTest, AWindowLargerThanTheScreenKeepsItsCaptionBarOnIt) {
    const struct {
        const char* what;
        int extraWidth, extraHeight;
    } table[] = {
        {"taller", -300, 100},
        {"wider", 100, -300},
        {"both", 100, 100},
    };
    for (const auto& [what, extraWidth, extraHeight] : table) {
        QWidget window;
        const QRect available = window.screen()->availableGeometry();
        window.resize(available.width() + extraWidth, available.height() + extraHeight);
        openCentredOnScreen(&window);
        window.show();
        const QRect frame = window.frameGeometry();
        ASSERT_NE(frame, window.geometry()) << what << ": the frame is not known";
        if (extraHeight > 0)
            EXPECT_EQ(frame.top(), available.top()) << what;
        else
            EXPECT_LE(std::abs(frame.top() + frame.bottom() - available.top() - available.bottom()), 1)
                << what;
        if (extraWidth > 0)
            EXPECT_EQ(frame.left(), available.left()) << what;
        else
            EXPECT_LE(std::abs(frame.left() + frame.right() - available.left() - available.right()), 1)
                << what;
    }
}

} // namespace
} // namespace ostrilo
