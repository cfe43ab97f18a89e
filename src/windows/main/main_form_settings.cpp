// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The main window's side of the settings: the load at start, the
// write-through of the folder fields, the PostPet folder list and the face.
#include "base/exception.h"
#include "base/paths.h"
#include "settings/display_font.h"
#include "settings/folder_list_file.h"
#include "settings/settings_key.h"
#include "settings/settings_writer.h"
#include "windows/boxes/message_boxes.h"
#include "windows/face/face_dialog.h"
#include "windows/main/file_list_box.h"
#include "windows/main/main_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

namespace ostrilo {
namespace {

const QString kFolderListName = QStringLiteral("ostrilo.cfg");

QString defaultFolderListPath() {
    // Beside the settings file: the program's own folder is not the user's.
    return QFileInfo(settingsFilePath()).absolutePath() + QLatin1Char('/') + kFolderListName;
}

} // namespace

SettingsWriter* TMainForm::settingsWriter() {
    if (!settingsWriter_) {
        settingsWriter_ = new SettingsWriter(this);
        // Said once the handler that met the lock has returned, and once the
        // window is up when that was the load.
        connect(
            settingsWriter_, &SettingsWriter::heldUp, this, [](const QString& notice) { ShowError(notice); },
            Qt::QueuedConnection);
        connect(
            settingsWriter_, &SettingsWriter::failed, this,
            [](const QString& message) { ShowFailure(ERegistryException(message)); }, Qt::QueuedConnection);
    }
    return settingsWriter_;
}

void TMainForm::LoadSettings() {
    const QSignalBlocker ppBlocker(PPFolder), dlBlocker(DLFolder), storeBlocker(StoreFolder);
    {
        SettingsKey key;
        if (key.exists(QStringLiteral("PPPATH")))
            PPFolder->setEditText(key.read(QStringLiteral("PPPATH")));
        if (key.exists(QStringLiteral("DLPATH"))) {
            DLFolder->setText(key.read(QStringLiteral("DLPATH")));
            // A stored path of a file is left in the field like a missing
            // folder: failing here would keep the program from starting.
            if (isFolder(DLFolder->text()))
                FileList->pointAt(DLFolder->text());
        }
        if (key.exists(QStringLiteral("SHPATH"))) {
            StoreFolder->setText(key.read(QStringLiteral("SHPATH")));
            if (!pathExists(StoreFolder->text()) && !StoreFolder->text().isEmpty()) {
                StoreFolder->clear();
                settingsWriter()->write(QStringLiteral("SHPATH"), QString());
            }
        }
        if (key.exists(QStringLiteral("PPFLIST"))) {
            FolderListPath = key.read(QStringLiteral("PPFLIST"));
        } else {
            FolderListPath = defaultFolderListPath();
            settingsWriter()->write(QStringLiteral("PPFLIST"), FolderListPath);
        }
    }
    if (pathExists(FolderListPath))
        LoadFolderList();
}

void TMainForm::PPFolderChange() {
    settingsWriter()->write(QStringLiteral("PPPATH"), PPFolder->currentText());
}

void TMainForm::DLFolderChange() {
    settingsWriter()->write(QStringLiteral("DLPATH"), DLFolder->text());
    FileList->pointAt(DLFolder->text());
}

void TMainForm::StoreFolderChange() {
    settingsWriter()->write(QStringLiteral("SHPATH"), StoreFolder->text());
}

void TMainForm::setFolderItems(const QStringList& folders) {
    // Replacing the items would change the field's text; it must not.
    const QSignalBlocker blocker(PPFolder);
    const QString text = PPFolder->currentText();
    PPFolder->clear();
    PPFolder->addItems(folders);
    PPFolder->setEditText(text);
}

void TMainForm::LoadFolderList() {
    FolderList loaded = loadFolderListFile(FolderListPath);
    setFolderItems(loaded.folders());
    folderList_ = std::move(loaded);
}

void TMainForm::SaveFolderList() {
    folderList_ = saveFolderListFile(FolderListPath, folderList_);
}

void TMainForm::AddFolderToList(const QString& folder) {
    const QStringList& folders = folderList_.folders();
    if (std::any_of(folders.begin(), folders.end(),
                    [&](const QString& item) { return sameFolderName(item, folder); }))
        return;
    folderList_.append(folder);
    {
        const QSignalBlocker blocker(PPFolder);
        const QString text = PPFolder->currentText();
        // Before the folders found under Wine, which follow the list's own.
        PPFolder->insertItem(static_cast<int>(folderList_.folders().size()) - 1, folder);
        PPFolder->setEditText(text);
    }
    SaveFolderList();
}

void TMainForm::ApplyStoredFont() {
    SettingsKey key;
    if (key.exists(QStringLiteral("FONT")))
        applyFace(key.read(QStringLiteral("Font")));
}

void TMainForm::applyFace(const QString& storedFace) {
    const QString face = faceNameForControls(storedFace);
    if (face.isEmpty())
        return;
    for (QWidget* control :
         {static_cast<QWidget*>(DLFolder), static_cast<QWidget*>(FileList), static_cast<QWidget*>(PPFolder),
          static_cast<QWidget*>(StoreFolder), static_cast<QWidget*>(CopyFlag)}) {
        QFont font = control->font();
        font.setFamilies({face});
        control->setFont(font);
    }
}

void TMainForm::FontSetClick() {
    if (dialogFace_.isEmpty())
        dialogFace_ = defaultDialogFace();
    FaceDialog dialog(dialogFace_, this);
    if (dialog.exec() != QDialog::Accepted || dialog.face().isEmpty())
        return;
    dialogFace_ = dialog.face();
    settingsWriter()->write(QStringLiteral("FONT"), dialogFace_);
    // The face chosen, even while its write waits for another program.
    applyFace(dialogFace_);
}

} // namespace ostrilo
