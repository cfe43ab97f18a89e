// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/boxes/event_guard.h"

#include "base/exception.h"
#include "windows/boxes/message_boxes.h"

#include <QCoreApplication>
#include <QString>
#include <QWidget>

namespace ostrilo {
namespace {

void showCaught(const Exception& failure) noexcept {
    try {
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        ShowFailure(failure);
    } catch (...) {
        // A failure while showing a failure has nowhere left to go.
    }
}

} // namespace

void runGuarded(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const Exception& failure) {
        showCaught(failure);
    } catch (const std::exception& failure) {
        showCaught(Exception(QString::fromLocal8Bit(failure.what())));
    } catch (...) {
        showCaught(Exception(QCoreApplication::translate("Failures", "不明なｴﾗｰ")));
    }
}

} // namespace ostrilo
