#pragma once

#include "extraction/extraction_run.h"

#include <QMainWindow>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ostrilo {

class FileListBox;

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
    QFrame* Bevel1;
    QAction* ShowAbout;
    QAction* Exit;
    QCheckBox* CopyFlag;
    QLineEdit* StoreFolder;
    QPushButton* SFSet;
    QAction* FontSet;

    void DLFolderChange();
    void ExtractClick();
    void ExitClick();
    void CopyFlagClick();

    // How an extraction run obtains the archiver library.
    ArchiverLoader loadArchiver;

private:
    void buildControls();
    void buildMenu();
    void connectHandlers();
};

} // namespace ostrilo
