// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The main window's browse buttons and About command.
#include "windows/about/about_box.h"
#include "windows/main/main_form.h"
#include "windows/picker/pp_set_form.h"

#include <QComboBox>
#include <QLineEdit>

namespace ostrilo {

// Backs the browse buttons with one modal folder picker, whose empty result on cancel tells each
// handler to leave its field alone, and runs the About box modally too.
QString TMainForm::pickFolder() {
    TPPSetForm picker(this);
    return picker.exec() == 1 ? picker.folder() : QString();
}

void TMainForm::PPFSetClick() {
    const QString folder = pickFolder();
    if (folder.isEmpty())
        return;
    // This leaves the field's text as it was, so the choice is written into it separately below.
    AddFolderToList(folder);
    PPFolder->setEditText(folder);
}

void TMainForm::DLFSetClick() {
    const QString folder = pickFolder();
    if (!folder.isEmpty())
        DLFolder->setText(folder);
}

void TMainForm::SFSetClick() {
    const QString folder = pickFolder();
    if (!folder.isEmpty())
        StoreFolder->setText(folder);
}

void TMainForm::ShowAboutClick() {
    TAboutBox about(this);
    about.exec();
}

} // namespace ostrilo
