// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extraction/installed_listing.h"
#include "history/journal_removal.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace ostrilo {

class ArchiveFilesModel;
class FileDigests;
class InstalledFilesModel;
class Journal;

// What is installed in the PostPet folder and where each file came from:
// by file, or by the archive that installed it, filtered by kind and name,
// with the selection's details. A file, or everything one archive
// installed, is removed as a run of the history, and a snack whose copy is
// in the store folder is put back into おやつ; a file changed since its run
// or not Ostrilo's goes only after a question (No the default). The lists
// are read again when the folders change. Without a journal that can be
// written, the lists are shown and nothing is changed.
class TInstalledDlg : public QDialog {
    Q_OBJECT
public:
    TInstalledDlg(const InstalledFolders& folders, Journal* journal, QWidget* parent = nullptr);
    ~TInstalledDlg() override;

    QRadioButton* ByFile;
    QRadioButton* ByArchive;
    QLabel* KindLabel;
    QComboBox* KindFilter;
    QLabel* NameLabel;
    QLineEdit* NameFilter;
    QTableView* Files;
    QTableView* Archives;
    QLabel* DetailsLabel;
    QPlainTextEdit* Details;
    QPushButton* RemoveFile;
    QPushButton* RemoveArchive;
    QPushButton* PutBack;
    QLabel* Summary;
    QPushButton* CloseButton;

    // Reads the folders and the journal again, keeping the selection.
    void reload();
    void RemoveFileClick();
    void RemoveArchiveClick();
    void PutBackClick();

    void reject() override;

private:
    void buildControls();
    void connectHandlers();
    void watchFolders();
    void showFiltered();
    void showDetails();
    void showSummary();
    void enableCommands();
    int currentRow(const QTableView* view) const;
    bool journalWritable() const;
    void applyRemoval(const std::vector<RemovalRequest>& requests);

    InstalledFolders folders_;
    Journal* journal_;
    FileDigests* digests_;
    InstalledFilesModel* fileModel_;
    ArchiveFilesModel* archiveModel_;
    QTimer* reloadTimer_;
    std::vector<InstalledFile> files_;
    std::vector<ArchiveInstall> archives_;
};

} // namespace ostrilo
