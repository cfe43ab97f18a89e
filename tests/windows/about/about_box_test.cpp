// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/modal.h"
#include "windows/about/about_box.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

TEST(AboutBoxTest, ShowsNameVersionAndIconWithoutCaptionButtons) {
    TAboutBox about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(about.size(), QSize(273, 141));
    // Without this hint the title bar offers no close button.
    EXPECT_FALSE(about.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(about.ApName->text(), "Ostrilo");
    EXPECT_EQ(about.Version->text(), "Version.");
    EXPECT_EQ(about.VersinNo->text(), "1.12");
    EXPECT_FALSE(about.ProgramIcon->pixmap().isNull());
    EXPECT_EQ(about.ProgramIcon->geometry(), QRect(24, 16, 41, 41));
    EXPECT_EQ(about.Button1->geometry(), QRect(99, 113, 75, 25));
    EXPECT_TRUE(about.Button1->isDefault());
    EXPECT_TRUE(about.Button1->font().bold() && about.Button1->font().italic());
}

TEST(AboutBoxTest, EscDoesNotCloseItAndEnterDoes) {
    TAboutBox about;
    // Starts false, so the last check also fails if the callback never runs.
    bool stillOpenAfterEsc = false;
    // Queued before exec(), which blocks until the box closes.
    test::whenModalShown([&](QWidget* modal) {
        QTest::keyClick(modal, Qt::Key_Escape);
        modal->close();
        // Read before Return is pressed, since that closes the box. Neither Esc nor close() may
        // have hidden it by then.
        stillOpenAfterEsc = modal->isVisible();
        QTest::keyClick(modal, Qt::Key_Return);
    });
    // The result 1 shows that the box was accepted; a rejected dialog would give 0.
    EXPECT_EQ(about.exec(), 1);
    EXPECT_TRUE(stillOpenAfterEsc);
}

} // namespace
} // namespace ostrilo
