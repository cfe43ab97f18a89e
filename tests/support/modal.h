// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace ostrilo::test {

// Answers the next modal window from the event loop that the window's own
// exec() runs: the callback is queued before the call that opens it and
// retried, a bounded number of times, until the window is up.
inline void whenModalShown(std::function<void(QWidget*)> answer, int triesLeft = 200) {
    QTimer::singleShot(0, [answer = std::move(answer), triesLeft]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            answer(modal);
        } else if (triesLeft > 0) {
            whenModalShown(std::move(answer), triesLeft - 1);
        } else {
            ADD_FAILURE() << "no modal window appeared";
        }
    });
}

} // namespace ostrilo::test
