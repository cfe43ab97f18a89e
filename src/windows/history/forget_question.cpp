// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/history/forget_question.h"

#include "windows/boxes/yes_no_question.h"

#include <QCoreApplication>

namespace ostrilo {

bool confirmForget(QWidget* parent, const QString& question) {
    // The warning is added here, so callers pass only their question. A free function has no tr()
    // of its own, hence the named context.
    return askYesNo(parent, QMessageBox::Question,
                    question + QLatin1Char('\n') +
                        QCoreApplication::translate("History", "削除した回は元に戻せなくなります。"));
}

} // namespace ostrilo
