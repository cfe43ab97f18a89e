// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "windows/picker/picker_drives.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace ostrilo {

class Bevel;

// The folder picker: walks to a folder on a mounted file system, each move
// making that folder the process's current directory, and gives the folder
// confirmed with OK. Its drive selector offers the places of pickerDrives().
class TPPSetForm : public QDialog {
    Q_OBJECT
public:
    // The drives of this process's home and Wine prefixes.
    explicit TPPSetForm(QWidget* parent = nullptr);
    TPPSetForm(const WinePlaces& places, QWidget* parent);

    Bevel* Bevel1;
    QLabel* LblPath;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QComboBox* DriveComboBox1;
    QListWidget* DirectoryListBox1;

    // The full current folder: the root with its separator, any other
    // folder without one.
    QString folder() const { return folder_; }
    // Moves to a folder; raises EInOutError when it cannot be entered and
    // stays where it was.
    void moveTo(const QString& folder);

    void DirectoryListBox1Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillDrives(const WinePlaces& places);
    void showDriveOfFolder();
    void fillFolders();
    void addLine(const QString& path, const QString& name, const QString& place, int depth);
    void enterLine(QListWidgetItem* item);
    void moveUp();
    // Ends the showing with the current folder, telling a reader which.
    void confirm();

    QString folder_;
    QList<PickerDrive> drives_;
};

// The path as it fits the width: the folders between the root and the last
// one give way to "..." from the left, then the root too; the last folder
// always stays whole.
QString shortenedPath(const QString& path, const QFontMetrics& metrics, int width);

} // namespace ostrilo
