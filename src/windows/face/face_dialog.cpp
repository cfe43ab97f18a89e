// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/face/face_dialog.h"

#include "windows/widgets/current_item_focus.h"
#include "windows/widgets/layout.h"
#include "windows/widgets/plain_label.h"
#include "windows/widgets/screen_centre.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrilo {

FaceDialog::FaceDialog(const QString& face, QWidget* parent) : QDialog(parent) {
    dressWindow(this, "FontDialog", tr("ﾌｫﾝﾄ"));

    faces_ = new QListWidget(this);
    faces_->setObjectName(QStringLiteral("Faces"));
    faces_->setAccessibleName(tr("ﾌｫﾝﾄ名"));
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family))
            faces_->addItem(family);
    // The face in use may be missing from the filtered list, for instance a bitmap font or one no
    // longer installed. It then goes on top, so that the lookup below finds an item and accepting
    // without a change gives the same face back.
    if (faces_->findItems(face, Qt::MatchExactly).isEmpty())
        faces_->insertItem(0, face);
    faces_->setCurrentItem(faces_->findItems(face, Qt::MatchExactly).front());
    connect(faces_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    announceCurrentItemOnFocus(faces_);

    auto* sample = plainLabel(QStringLiteral("Aaあア亜"), this);
    sample->setMinimumHeight(40);
    sample->setAccessibleDescription(tr("選んだﾌｫﾝﾄの見本"));
    connect(faces_, &QListWidget::currentTextChanged, sample, [sample](const QString& family) {
        QFont font(family);
        // The size is fixed in pixels, so that samples differ by family alone.
        font.setPixelSize(24);
        sample->setFont(font);
    });
    // The current item was set before the sample was connected, so the signal is sent by hand once
    // to give the sample its first font.
    emit faces_->currentTextChanged(face);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(plainLabel(tr("ﾌｫﾝﾄ名:"), this));
    layout->addWidget(faces_);
    layout->addWidget(sample);
    layout->addWidget(buttons);
    resize(300, 360);
    openCentredOnScreen(this);
}

// The current item is returned whether the dialog was accepted or cancelled, so the caller has to
// check the dialog's result first.
QString FaceDialog::face() const {
    return faces_->currentItem() ? faces_->currentItem()->text() : QString();
}

} // namespace ostrilo
