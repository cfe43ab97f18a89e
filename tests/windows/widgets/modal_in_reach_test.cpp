// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/modal.h"
#include "windows/widgets/modal_in_reach.h"

#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// The window manager minimises a modal window; whether it is back once the
// program has looked depends on what it leaves behind.
TEST(ModalInReachTest, AModalWindowIsNotMinimisedAwayFromTheWindowsItBlocks) {
    keepModalWindowsInReach();
    const struct {
        const char* what;
        bool owned, mainMinimised, comesBack;
    } table[] = {
        {"owned, the main window shown", true, false, true},
        {"ownerless, the main window shown", false, false, true},
        {"with the main window minimised", true, true, false},
    };
    for (const auto& [what, owned, mainMinimised, comesBack] : table) {
        QWidget main;
        main.show();
        QDialog dialog(owned ? &main : nullptr);
        bool minimised = true;
        test::whenModalShown([&, mainMinimised = mainMinimised](QWidget* modal) {
            if (mainMinimised)
                main.setWindowState(Qt::WindowMinimized);
            modal->setWindowState(Qt::WindowMinimized);
            // A few rounds of the event loop: the program's look is queued.
            for (int round = 0; round < 3; ++round)
                QCoreApplication::processEvents();
            minimised = modal->isMinimized();
            dialog.done(0);
        });
        dialog.exec();
        EXPECT_EQ(minimised, !comesBack) << what;
    }
}

// A main window restored by a window manager that leaves its modal window
// minimised brings that window back with it.
TEST(ModalInReachTest, ARestoredMainWindowBringsItsModalWindowBack) {
    keepModalWindowsInReach();
    QWidget main;
    main.show();
    QDialog dialog(&main);
    bool minimised = true;
    test::whenModalShown([&](QWidget* modal) {
        main.setWindowState(Qt::WindowMinimized);
        modal->setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        main.setWindowState(Qt::WindowNoState);
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        minimised = modal->isMinimized();
        dialog.done(0);
    });
    dialog.exec();
    EXPECT_FALSE(minimised);
}

} // namespace
} // namespace ostrilo
