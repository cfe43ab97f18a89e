// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/modal_in_reach.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace ostrilo {
namespace {

bool isShownUnminimised(const QWidget* window) {
    return window->isVisible() && !window->isMinimized() &&
           (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog);
}

// Whether another window of the program that `modal` blocks is on the screen.
bool blocksAShownWindow(const QWidget* modal) {
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [modal](const QWidget* other) {
        return other != modal && isShownUnminimised(other) &&
               (modal->windowModality() == Qt::ApplicationModal || other->isAncestorOf(modal));
    });
}

class ModalInReach : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A window manager minimises a dialog's owner before the dialog, in
        // events of their own: the look waits until this round is through.
        if (event->type() == QEvent::WindowStateChange && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() && !pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                bringBackModalWindows();
            });
        }
        return false;
    }

private:
    static void bringBackModalWindows() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->isModal() && window->isMinimized() &&
                blocksAShownWindow(window))
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }

    bool pending_ = false;
};

} // namespace

void keepModalWindowsInReach() {
    const QString name = QStringLiteral("ModalInReach");
    if (qApp->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* keeper = new ModalInReach(qApp);
    keeper->setObjectName(name);
    qApp->installEventFilter(keeper);
}

} // namespace ostrilo
