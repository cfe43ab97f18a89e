// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/main/main_form_installed.h"

#include "windows/boxes/event_guard.h"
#include "windows/installed/installed_dlg.h"
#include "windows/main/main_form.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>

namespace ostrilo {

// Hooks the installed window to a menu action and runs it modally, reading the folder fields
// afresh at each opening so that it starts from what they show then.
QAction* addInstalledCommand(TMainForm& form) {
    auto* action = new QAction(TMainForm::tr("導入済み(&I)"), &form);
    action->setObjectName(QStringLiteral("ShowInstalled"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    action->setShortcutContext(Qt::WindowShortcut);
    // Inserted directly before the history entry, so a command added later in the same way lands
    // between the two.
    form.menuBar()->insertAction(form.ShowHistory, action);
    QObject::connect(action, &QAction::triggered, &form, guarded([&form] { showInstalled(form, &form); }));
    return action;
}

void showInstalled(TMainForm& form, QWidget* parent) {
    const InstalledFolders folders{form.PPFolder->currentText(), form.StoreFolder->text()};
    TInstalledDlg installed(folders, form.journal(), parent);
    installed.exec();
}

} // namespace ostrilo
