// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/history/history_dlg.h"

#include "base/exception.h"
#include "history/journal.h"
#include "windows/boxes/event_guard.h"
#include "windows/boxes/message_boxes.h"
#include "windows/history/date_field.h"
#include "windows/history/forget_question.h"
#include "windows/history/history_texts.h"
#include "windows/history/recorded_run.h"
#include "windows/history/run_files_model.h"
#include "windows/history/run_list_model.h"
#include "windows/history/run_list_view.h"
#include "windows/history/runs_before.h"
#include "windows/widgets/layout.h"
#include "windows/widgets/plain_label.h"
#include "windows/widgets/program_font.h"
#include "windows/widgets/readable_line.h"
#include "windows/widgets/row_table.h"
#include "windows/widgets/screen_centre.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace ostrilo {
namespace {

constexpr int kClientWidth = 520;
constexpr int kClientHeight = 404;
// An undo result names at most this many files; the rest are counted.
constexpr std::size_t kStepsNamed = 12;

// Both lists of the window are dressed alike.
template <typename View> View* table(View* view, std::initializer_list<int> columnWidths) {
    dressRowTable(view, columnWidths);
    return view;
}

// The summary comes first, then one line for each file. Of 15 steps, 12 are named and the last
// line counts the other 3. A run that was already undone gets the summary alone.
QString undoResultText(qint64 runNumber, const UndoResult& result) {
    QStringList lines{undoSummaryText(runNumber, result)};
    if (undoneBefore(result))
        return lines.front();
    for (std::size_t i = 0; i < result.steps.size() && i < kStepsNamed; ++i)
        lines.append(undoStepName(result.steps[i]) + QStringLiteral(": ") + undoOutcomeText(result.steps[i]));
    if (result.steps.size() > kStepsNamed)
        lines.append(THistoryDlg::tr("ほか %n 件", nullptr, int(result.steps.size() - kStepsNamed)));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The order matters: the models exist before the views that take them, the controls before their
// handlers, and the handlers before selectRun, whose selection change fills the file list and sets
// the buttons through RunsSelect.
THistoryDlg::THistoryDlg(Journal& journal, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      journal_(journal), runModel_(new RunListModel(journal, this)), fileModel_(new RunFilesModel(this)) {
    dressWindow(this, "HistoryDlg", tr("履歴"));
    setFixedSize(kClientWidth, kClientHeight);
    openCentredOnScreen(this);
    buildControls();
    connectHandlers();
    showSpaceUsed();
    selectRun(0);
    Runs->setFocus();
}

// The models and controls are children of the dialog and go with it. The journal is only referred
// to, so it must outlive the dialog.
THistoryDlg::~THistoryDlg() = default;

void THistoryDlg::buildControls() {
    Label1 = place(plainLabel(tr("解凍した回 (新しい順)"), this), "Label1", 8, 4, 300, 16);
    setHeadingFont(Label1);
    Runs = place(table(new RunListView(runModel_, this), {44, 140, 200}), "Runs", 8, 22, 504, 170);

    Label2 = place(plainLabel(tr("書き込んだファイル"), this), "Label2", 8, 200, 300, 16);
    setHeadingFont(Label2);
    auto* files = new QTableView(this);
    files->setModel(fileModel_);
    Files = place(table(files, {104, 210, 70}), "Files", 8, 218, 504, 118);

    UndoRun = place(new QPushButton(tr("元に戻す"), this), "UndoRun", 8, 344, 80, 25);
    ForgetRun = place(new QPushButton(tr("履歴から削除"), this), "ForgetRun", 96, 344, 96, 25);
    // The day starts one month back from today, so the newest month of runs is outside the
    // deletion unless the user changes it.
    ForgetDate =
        place(new DateField(QDate::currentDate().addMonths(-1), this), "ForgetDate", 240, 346, 104, 21);
    ForgetDate->setDisplayFormat(dayFormat());
    // Each caption is tied to its list, so that a screen reader reads it as
    // the list's label, once, and not again as a loose line of the window.
    Label1->setBuddy(Runs);
    Label2->setBuddy(Files);
    Runs->setAccessibleName(tr("解凍した回 (新しい順)"));
    Files->setAccessibleName(tr("書き込んだファイル"));
    // The field holds the day the button beside it forgets before.
    ForgetDate->setAccessibleName(tr("削除の基準日"));
    ForgetBefore = place(new QPushButton(tr("この日より前を削除"), this), "ForgetBefore", 352, 344, 160, 25);

    // A line Tab reaches: a reader never reads a loose Japanese line.
    SpaceUsed = place(new ReadableLine(tr("履歴の使用量"), this), "SpaceUsed", 8, 380, 300, 16);
    CloseButton = place(new QPushButton(tr("閉じる"), this), "CloseButton", 437, 376, 75, 25);
    ShowInstalled = place(new QPushButton(tr("導入済み(&I)..."), this), "ShowInstalled", 320, 376, 110, 25);

    // A focused button takes Enter as well as Space.
    for (QPushButton* button : {UndoRun, ForgetRun, ForgetBefore, ShowInstalled, CloseButton})
        button->setAutoDefault(true);
    // Left to right along the bottom, as the eye reads it.
    const QList<QWidget*> tabOrder{Runs,         Files,     UndoRun,       ForgetRun,  ForgetDate,
                                   ForgetBefore, SpaceUsed, ShowInstalled, CloseButton};
    // setTabOrder links one pair at a time, so the pairs have to be set in sequence to form a
    // single chain.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void THistoryDlg::connectHandlers() {
    // The connection is to the selection model the view has now. Giving Runs another model later
    // would also give it another selection model, and this handler would no longer hear of
    // changes.
    connect(Runs->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            guarded([this] { RunsSelect(); }));
    // A reset drops the selection without a signal.
    connect(runModel_, &QAbstractItemModel::modelReset, this, guarded([this] { RunsSelect(); }));
    connect(UndoRun, &QPushButton::clicked, this, guarded([this] { UndoRunClick(); }));
    connect(ForgetRun, &QPushButton::clicked, this, guarded([this] { ForgetRunClick(); }));
    connect(ForgetBefore, &QPushButton::clicked, this, guarded([this] { ForgetBeforeClick(); }));
    connect(CloseButton, &QPushButton::clicked, this, guarded([this] { reject(); }));
    connect(ShowInstalled, &QPushButton::clicked, this, &THistoryDlg::installedAsked);
}

// QDialog sends Esc and the close box here too, so one override gives them all the same result
// instead of Qt's usual 0.
void THistoryDlg::reject() {
    done(2);
}

int THistoryDlg::selectedRow() const {
    const QModelIndexList rows = Runs->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void THistoryDlg::selectRun(int row) {
    // The row is cut to the last one: row 5 in a list of 3 runs becomes row 2. An empty list gives
    // -1, and as no selection change would follow, RunsSelect is called directly to clear the
    // files and disable the buttons.
    row = std::min(row, runModel_->rowCount() - 1);
    if (row < 0) {
        RunsSelect();
        return;
    }
    // Sets the current index as well as the selection, so that the arrow keys go on from this row.
    Runs->selectionModel()->setCurrentIndex(runModel_->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Runs->scrollTo(runModel_->index(row, 0));
}

void THistoryDlg::RunsSelect() {
    const int row = selectedRow();
    // Points into the model's own rows, so it must not be kept across a reload. Here it is used up
    // before the method returns.
    const JournalRun* run = row < 0 ? nullptr : &runModel_->run(row);
    // A run already undone can still be deleted from the history, but not undone again.
    UndoRun->setEnabled(run && !run->undone);
    ForgetRun->setEnabled(run != nullptr);
    fileModel_->show(run ? journal_.files(run->number) : std::vector<JournalFile>{});
}

void THistoryDlg::showSpaceUsed() {
    SpaceUsed->setText(spaceUsedText(journal_.spaceUsed()));
}

void THistoryDlg::showChanged(int row) {
    // Reloading comes first because selectRun measures the row against the new count. The row is
    // kept, not the run: once the run at row 2 is deleted, the next older one moves up to row 2
    // and is selected.
    runModel_->reload();
    selectRun(row);
    showSpaceUsed();
}

void THistoryDlg::UndoRunClick() {
    const int row = selectedRow();
    if (row < 0)
        return;
    // The number identifies the run from here on, since its row may hold another run after a
    // reload.
    const qint64 number = runModel_->run(row).number;
    // Another copy may have forgotten the run since the list was read.
    if (!isRecorded(journal_, number)) {
        tellMissing(number, row);
        return;
    }
    UndoResult result;
    try {
        result = journal_.undo(number);
    } catch (const Exception& failure) {
        // The list is read again after a failure too, so the window behind the message shows what
        // the journal holds now.
        showChanged(row);
        ShowError(failure.message());
        return;
    }
    showChanged(row);
    // An undo that did not finish for every file is told in the error box, with the same text
    // layout.
    if (result.complete())
        ShowInfo(undoResultText(number, result));
    else
        ShowError(undoResultText(number, result));
}

void THistoryDlg::ForgetRunClick() {
    const int row = selectedRow();
    if (row < 0)
        return;
    // A copy, not a reference: the number is still needed after the question has been open, and in
    // tellMissing once the list has been read again.
    const JournalRun run = runModel_->run(row);
    if (!confirmForget(
            this, tr("%1 番の解凍 (%2) を履歴から削除しますか？").arg(run.number).arg(runTimeText(run.when))))
        return;
    // Zero means the run was gone by the time the question was answered, for instance deleted by
    // another copy of the program.
    const qint64 forgotten = journal_.forgetRun(run.number);
    if (forgotten == 0) {
        tellMissing(run.number, row);
        return;
    }
    showChanged(row);
    tellForgotten(forgotten);
}

void THistoryDlg::ForgetBeforeClick() {
    const QDate day = ForgetDate->date();
    // The bound is the first moment of the chosen day. The deletion below uses the same bound, so
    // the question and the deletion speak of the same span.
    const qint64 count = countRunsBefore(journal_, day.startOfDay());
    // With nothing to delete there is no question; the code goes straight on to the message that
    // says so.
    if (count > 0 &&
        !confirmForget(
            this,
            tr("%1 より前の %n 回分の解凍を履歴から削除しますか？", nullptr, int(count)).arg(dayText(day))))
        return;
    // The number told afterwards is the one the deletion returns, not the count in the question,
    // as the history may have changed while the question was open.
    const qint64 forgotten = count > 0 ? journal_.forgetBefore(day.startOfDay()) : 0;
    showChanged(0);
    tellForgotten(forgotten);
}

void THistoryDlg::tellForgotten(qint64 forgotten) {
    QString text = forgotten > 0 ? tr("%n 回分の履歴を削除しました", nullptr, int(forgotten))
                                 : tr("削除する履歴はありません");
    // An undo that waited on a forgotten run cannot finish by itself now:
    // its run is listed as not undone again, to be undone once more.
    QStringList reopened;
    // This is asked after the deletion, as the reopened runs are a consequence of it. Their
    // numbers are joined into one line, such as "3, 7", and without any the line is left out.
    for (const qint64 run : journal_.runsReopened())
        reopened.append(QString::number(run));
    if (!reopened.isEmpty())
        text += QLatin1Char('\n') + tr("%1 "
                                       "番の解凍は、元に戻すのを待っていた解凍が削除されたため、まだ元に戻し"
                                       "ていない状態になりました。もう一度元に戻してください。",
                                       nullptr, int(reopened.size()))
                                        .arg(reopened.join(QStringLiteral(", ")));
    ShowInfo(text);
}

void THistoryDlg::tellMissing(qint64 runNumber, int row) {
    // The list is read again before the message opens, because the message says that it has been.
    showChanged(row);
    ShowError(missingRunText(runNumber) + QLatin1Char('\n') + tr("一覧を読み直しました"));
}

} // namespace ostrilo
