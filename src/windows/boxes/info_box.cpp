// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/boxes/info_box.h"

#include "windows/widgets/layout.h"
#include "windows/widgets/plain_label.h"
#include "windows/widgets/screen_centre.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace ostrilo {
namespace {

constexpr int kMargin = 12;
constexpr int kGap = 12;
constexpr QSize kButton{75, 25};
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// What a title bar needs beside its caption: the icon and the buttons a
// window manager may add (openbox shows three on a fixed-size dialog).
constexpr int kTitleBarExtras = 128;

int captionWidth(const QString& caption) {
    return QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(caption) +
           kTitleBarExtras;
}

} // namespace

InfoBox::InfoBox(const QString& caption, const QString& text, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    dressWindow(this, "InfoBox", caption);
    setFont(QApplication::font("QMessageBox"));
    setWindowModality(Qt::ApplicationModal);
    // A screen reader reads a dialog's description as it opens, where it
    // finds no loose line of three words or more to read instead: the text
    // is heard once in any language. An alert would be announced as a
    // warning, which a result is not, and a notification is read twice.
    setAccessibleDescription(text);

    const QScreen* screen = parent ? parent->window()->screen() : this->screen();
    const QSize textSize =
        fontMetrics().boundingRect(QRect(0, 0, screen->geometry().width() / 2, 0), kTextFlags, text).size();
    // A short text would leave the caption too narrow a title bar to show in.
    const int contentWidth =
        std::max({textSize.width(), kButton.width(), captionWidth(caption) - 2 * kMargin});

    auto* label = place(plainLabel(text, this), "Text", kMargin, kMargin, contentWidth, textSize.height());
    label->setAlignment(Qt::Alignment(kTextFlags & ~Qt::TextWordWrap));
    label->setWordWrap(true);

    auto* ok = place(new QPushButton(tr("OK"), this), "OK", kMargin + (contentWidth - kButton.width()) / 2,
                     kMargin + textSize.height() + kGap, kButton.width(), kButton.height());
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(contentWidth + 2 * kMargin, ok->geometry().bottom() + 1 + kMargin);
    openCentredOnScreen(this);
}

} // namespace ostrilo
