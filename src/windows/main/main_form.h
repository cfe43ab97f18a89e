// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extraction/extraction_run.h"
#include "settings/folder_list_file.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ostrilo {

class Bevel;

class FileListBox;
class SettingsWriter;
class Journal;

// The program's one main window: three folder fields with their browse
// buttons, the list of the download folder's files, the extract button and
// the snack copy option.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    QLabel* Label1;
    QPushButton* PPFSet;
    QLabel* Label2;
    QLineEdit* DLFolder;
    QPushButton* DLFSet;
    QLabel* Label3;
    FileListBox* FileList;
    QPushButton* Extract;
    QComboBox* PPFolder;
    Bevel* Bevel1;
    QAction* ShowAbout;
    QAction* Exit;
    QCheckBox* CopyFlag;
    QLineEdit* StoreFolder;
    QPushButton* SFSet;
    QAction* FontSet;
    QAction* ShowHistory;

    // The PostPet folder list file's path, settled once by LoadSettings.
    QString FolderListPath;

    void PPFSetClick();
    void DLFSetClick();
    void PPFolderChange();
    void DLFolderChange();
    void ExtractClick();
    void ShowAboutClick();
    void ExitClick();
    void SFSetClick();
    void StoreFolderChange();
    void CopyFlagClick();
    void FontSetClick();
    void ShowHistoryClick();

    // One extraction run over archives named by their paths, wherever they
    // are: those given on the command line or dropped on the window.
    void ExtractFiles(const QStringList& archivePaths);

    void ApplyStoredFont();
    void LoadSettings();
    void LoadFolderList();
    void SaveFolderList();
    void AddFolderToList(const QString& folder);

    // How an extraction run obtains the archiver library.
    ArchiverLoader loadArchiver;

    // The record of every run, opened with the window; null when it cannot
    // be used, and then the runs go on without it.
    Journal* journal() const { return journal_.get(); }
    // Puts another journal in its place; with none, runs keep no history.
    void useJournal(std::unique_ptr<Journal> journal);

protected:
    // Archives dropped anywhere but on the folder fields start a run; the
    // fields take folders themselves.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The face the font dialog opens on: the one confirmed last in this run.
    QString dialogFace_;
    // Writes the fields' values through, waiting out another program's lock.
    SettingsWriter* settingsWriter();
    SettingsWriter* settingsWriter_ = nullptr;
    void applyFace(const QString& storedFace);
    // PPFolder's items as the list file holds them, with each entry's bytes.
    FolderList folderList_;
    std::unique_ptr<Journal> journal_;
    // Why the journal cannot be used, as the box says it.
    QString journalUnavailable_;
    // What the user must hear of the history before anything is written: it
    // cannot be used, or a damaged one was moved aside. Said once.
    QString journalNotice_;

public:
private:
    // The folder picker's result, or an empty text when it was cancelled.
    QString pickFolder();
    void setFolderItems(const QStringList& folders);
    // What a run takes from the window besides the archives.
    RunInputs runInputs() const;
    bool isOverFolderField(const QPoint& position) const;
    // Opens the journal; one that cannot be used is said once the window is
    // up, and before any run writes a file.
    void openJournal();
    void sayJournalNotice();
    // The journal a run records into; none when it cannot be written.
    Journal* runJournal() const;
    void acceptDropsOnFolderFields();
    void buildControls();
    void buildMenu();
    void connectHandlers();
};

} // namespace ostrilo
