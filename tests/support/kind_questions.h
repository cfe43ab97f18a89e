// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/modal.h"
#include "windows/confirm/ext_query_dlg.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace ostrilo::test {

// Confirms the next `count` showings of the confirmation dialog as guessed,
// keeping the first line of each question in `asked`.
inline void confirmQuestions(int count, QStringList* asked) {
    if (count == 0)
        return;
    whenModalShown([count, asked](QWidget* modal) {
        auto* dialog = qobject_cast<TExtQueryDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        asked->append(dialog->Line1->text());
        confirmQuestions(count - 1, asked);
        dialog->Extract->click();
    });
}

} // namespace ostrilo::test
