// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/screen_centre.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace ostrilo {
namespace {

QWidget* ownerOf(const QWidget* window) {
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

QMargins frameOf(const QWidget* window) {
    return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}

// Until the window manager has framed a window its frame is unknown; the
// owner's is the best guess, as dialogs are framed alike.
QMargins expectedFrame(const QWidget* window) {
    const QMargins own = frameOf(window);
    const QWidget* owner = ownerOf(window);
    return own.isNull() && owner && owner->isVisible() ? frameOf(owner) : own;
}

void centre(QWidget* window, const QMargins& frame) {
    const QWidget* owner = ownerOf(window);
    const QRect available = (owner ? owner->screen() : window->screen())->availableGeometry();
    const QSize outer = window->size().grownBy(frame);
    // A window larger than the area starts at its top left corner, so that
    // the caption bar, by which the user moves it, stays on the screen.
    const QPoint frameAt(available.left() + std::max(0, (available.width() - outer.width()) / 2),
                         available.top() + std::max(0, (available.height() - outer.height()) / 2));
    // Placed by its client area: Qt reads a position as the frame's only
    // once it knows the frame.
    window->setGeometry(QRect(frameAt + QPoint(frame.left(), frame.top()), window->size()));
}

// Centres the window at its first showing, and once more when the window
// manager has framed it other than expected.
class ScreenCentring : public QObject {
public:
    explicit ScreenCentring(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show && !shown_ && !event->spontaneous()) {
            shown_ = true;
            guess_ = expectedFrame(window_);
            centre(window_, guess_);
            if (QWindow* handle = window_->windowHandle())
                handle->installEventFilter(this);
        } else if (watched == window_->windowHandle() && event->type() == QEvent::Expose &&
                   window_->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            if (frameOf(window_) != guess_)
                centre(window_, frameOf(window_));
        }
        return false;
    }

private:
    QWidget* window_;
    QMargins guess_;
    bool shown_ = false;
};

} // namespace

void openCentredOnScreen(QWidget* window) {
    new ScreenCentring(window);
}

void centreOnScreen(QWidget* window) {
    centre(window, expectedFrame(window));
}

} // namespace ostrilo
