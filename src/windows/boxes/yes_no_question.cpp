// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/boxes/yes_no_question.h"

#include "windows/boxes/centred_message_box.h"
#include "windows/boxes/message_boxes.h"
#include "windows/widgets/program_icon.h"

#include <QCoreApplication>
#include <QPushButton>

namespace ostrilo {

// Asks a yes or no question in an application-modal box and returns once it is answered, true only
// for Yes.
bool askYesNo(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    CentredMessageBox box(icon, kAppTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Otherwise Qt would guess the format, and a file name in the text could be taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowIcon(programIcon());
    box.setWindowModality(Qt::ApplicationModal);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("Boxes", "はい(&Y)"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("Boxes", "いいえ(&N)"));
    box.setDefaultButton(QMessageBox::No);
    // Esc and the close box therefore count as No.
    box.setEscapeButton(QMessageBox::No);
    openCentredOnScreen(&box);
    return box.exec() == QMessageBox::Yes;
}

} // namespace ostrilo
