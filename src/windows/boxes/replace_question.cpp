// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/boxes/replace_question.h"

#include "base/name_text.h"
#include "windows/boxes/yes_no_question.h"

#include <QCoreApplication>

namespace ostrilo {

// Words the question for one file and leaves the asking to askYesNo. The destination goes on a
// line of its own, and only Yes gives true.
bool askReplaceWithoutHistory(QWidget* owner, const QString& destination) {
    return askYesNo(
        owner, QMessageBox::Warning,
        QCoreApplication::translate(
            "Boxes", "履歴が使えないため、元のファイルを残さずに置き換えることになります。置き換えますか？") +
            QLatin1Char('\n') + displayText(destination));
}

} // namespace ostrilo
