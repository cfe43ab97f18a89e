// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/boxes/replace_question.h"

#include "base/name_text.h"
#include "windows/boxes/message_boxes.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace ostrilo {

bool askReplaceWithoutHistory(QWidget* owner, const QString& destination) {
    QMessageBox box(
        QMessageBox::Warning, kAppTitle,
        QCoreApplication::translate(
            "Boxes", "履歴が使えないため、元のファイルを残さずに置き換えることになります。置き換えますか？") +
            QLatin1Char('\n') + displayText(destination),
        QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Yes;
}

} // namespace ostrilo
