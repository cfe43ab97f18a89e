// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "settings/postpet_search.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace ostrilo {

// Offers the PostPet folders found under Wine, one a line as the PostPet
// folder's drop-down shows them; 使う (Return, double click) ends it with the
// marked one, 閉じる (Esc) with none. The explanation is the list's
// description, so a reader says it as the list takes the focus.
class FoundPostPetDialog : public QDialog {
    Q_OBJECT
public:
    FoundPostPetDialog(const QList<FoundPostPet>& found, QWidget* parent);

    QListWidget* FoundList;
    QPushButton* UseBtn;
    QPushButton* CloseBtn;

    // The folder chosen, or empty when the dialog was closed without one.
    QString chosenFolder() const { return chosen_; }

private:
    QList<FoundPostPet> found_;
    QString chosen_;
};

} // namespace ostrilo
