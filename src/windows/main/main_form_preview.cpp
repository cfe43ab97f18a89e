// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/main/main_form_preview.h"

#include "base/paths.h"
#include "windows/boxes/event_guard.h"
#include "windows/main/file_list_box.h"
#include "windows/main/main_form.h"
#include "windows/preview/preview_dlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>

namespace ostrilo {

// Leads two ways into the preview window: the command turns the file list's cursor or selection
// into a path, while a caller that has a path goes straight to the dialog. Both meet in one
// function, which reads the folder fields and the copy option afresh. The dialog's result there
// decides whether the extraction run starts.
QAction* addPreviewCommand(TMainForm& form) {
    auto* action = new QAction(TMainForm::tr("内容(&V)"), &form);
    action->setObjectName(QStringLiteral("ShowPreview"));
    // The key file managers view a file with.
    action->setShortcut(Qt::Key_F3);
    action->setShortcutContext(Qt::WindowShortcut);
    form.menuBar()->insertAction(form.ShowHistory, action);
    // With this policy the list's context menu is built from its own actions, hence the addAction
    // below.
    form.FileList->setContextMenuPolicy(Qt::ActionsContextMenu);
    form.FileList->addAction(action);
    QObject::connect(action, &QAction::triggered, &form, guarded([&form] { showPreviewOfSelected(form); }));
    return action;
}

void showPreviewOfSelected(TMainForm& form) {
    const QStringList names = form.FileList->items();
    int row = form.FileList->currentIndex().row();
    // The cursor can rest on an unselected row: with it on row 4 and rows 1 and 3 selected, row 1
    // is taken.
    if (row < 0 || !form.FileList->isItemSelected(row))
        for (row = 0; row < names.size() && !form.FileList->isItemSelected(row); ++row) {
        }
    // The search above ends at names.size() when nothing is selected.
    if (row >= names.size())
        return;
    // Read from where the list shows it, as the run reads it.
    const QString folder = isFolder(form.DLFolder->text()) ? form.DLFolder->text() : form.FileList->folder();
    showPreviewOf(form, joinPath(folder, names[row]));
}

void showPreviewOf(TMainForm& form, const QString& archive) {
    const PreviewFolders folders{form.PPFolder->currentText(), form.StoreFolder->text(),
                                 form.CopyFlag->isChecked()};
    TPreviewDlg preview(archive, folders, form.journal(), form.loadArchiver, &form);
    if (preview.exec() == 1)
        form.ExtractFiles({archive});
}

} // namespace ostrilo
