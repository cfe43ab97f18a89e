// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/boxes/message_boxes.h"

#include "base/exception.h"
#include "windows/boxes/centred_message_box.h"
#include "windows/boxes/info_box.h"
#include "windows/widgets/program_icon.h"
#include "windows/widgets/screen_centre.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace ostrilo {
namespace {

BoxPresenter& currentPresenter() {
    static BoxPresenter presenter;
    return presenter;
}

// What the icon tells the eye, for a screen reader: both boxes with an icon
// report errors, whatever the picture.
QString iconName() {
    return QCoreApplication::translate("Boxes", "エラー");
}

// The full stop a failure's message gains ends a Japanese text; English
// sentences end without one in every box.
QString failureText(const QString& message) {
    return withFullStop(message) == message ? message
                                            : QCoreApplication::translate("Boxes", "%1.").arg(message);
}

QMessageBox::Icon toQt(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Critical:
        return QMessageBox::Critical;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

void present(const BoxRequest& request) {
    if (const auto& presenter = currentPresenter())
        presenter(request);
    else
        presentOnScreen(request);
}

} // namespace

void setBoxPresenter(BoxPresenter presenter) {
    currentPresenter() = std::move(presenter);
}

void presentOnScreen(const BoxRequest& request) {
    // The information box is the one without an icon.
    if (request.icon == BoxIcon::None) {
        InfoBox(request.caption, request.text, QApplication::activeWindow()).exec();
        return;
    }
    CentredMessageBox box(toQt(request.icon), request.caption, request.text, QMessageBox::NoButton,
                          QApplication::activeWindow());
    // Texts name files and folders: a name that looks like markup is still
    // a name.
    box.setTextFormat(Qt::PlainText);
    for (QLabel* label : box.findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            label->setAccessibleName(iconName());
    box.setWindowIcon(programIcon());
    box.setWindowModality(Qt::ApplicationModal);
    openCentredOnScreen(&box);
    QPushButton* ok = box.addButton(QCoreApplication::translate("Boxes", "OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

void ShowError(const QString& text) {
    present({QCoreApplication::translate("Boxes", "エラー"), BoxIcon::Warning, text});
}

void ShowInfo(const QString& text) {
    present({kAppTitle, BoxIcon::None, text});
}

void ShowFailure(const Exception& failure) {
    present({kAppTitle, BoxIcon::Critical, failureText(failure.message())});
}

} // namespace ostrilo
