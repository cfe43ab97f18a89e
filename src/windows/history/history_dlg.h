// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ostrilo {

class Journal;
class RunFilesModel;
class RunListModel;

// The history of the extraction runs, newest first, with the files each one
// wrote. The selected run can be taken back or deleted from the history, as
// can every run before a day, each deletion after a question; the space the
// history takes is shown below. Another copy of the program may change the
// history meanwhile: each command acts on the history as it is then, says
// what became of the run, and reads the list again.
class THistoryDlg : public QDialog {
    Q_OBJECT
public:
    explicit THistoryDlg(Journal& journal, QWidget* parent = nullptr);
    ~THistoryDlg() override;

    QLabel* Label1;
    QTableView* Runs;
    QLabel* Label2;
    QTableView* Files;
    QPushButton* UndoRun;
    QPushButton* ForgetRun;
    QDateEdit* ForgetDate;
    QPushButton* ForgetBefore;
    QLineEdit* SpaceUsed;
    QPushButton* ShowInstalled;
    QPushButton* CloseButton;

    void RunsSelect();
    void UndoRunClick();
    void ForgetRunClick();
    void ForgetBeforeClick();

    // Closed by Esc, the close box or the button: the modal result 2.
    void reject() override;

signals:
    // The installed window is asked for; its owner opens it.
    void installedAsked();

private:
    // The row of the selected run, or -1.
    int selectedRow() const;
    // Reads the runs again after a change and selects the run at `row`, or
    // the last one if there are fewer now.
    void showChanged(int row);
    void selectRun(int row);
    void showSpaceUsed();
    // Tells in the information box how many runs a deletion took away.
    void tellForgotten(qint64 forgotten);
    // Reads the list again and says why: the run is no longer in the history.
    void tellMissing(qint64 runNumber, int row);
    void buildControls();
    void connectHandlers();

    Journal& journal_;
    RunListModel* runModel_;
    RunFilesModel* fileModel_;
};

} // namespace ostrilo
