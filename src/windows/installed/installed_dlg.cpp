// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/installed/installed_dlg.h"

#include "base/exception.h"
#include "base/folder_watch.h"
#include "base/name_text.h"
#include "base/paths.h"
#include "history/file_state.h"
#include "history/journal.h"
#include "windows/boxes/event_guard.h"
#include "windows/boxes/message_boxes.h"
#include "windows/boxes/yes_no_question.h"
#include "windows/history/history_texts.h"
#include "windows/installed/file_digests.h"
#include "windows/installed/installed_models.h"
#include "windows/installed/installed_texts.h"
#include "windows/widgets/layout.h"
#include "windows/widgets/plain_label.h"
#include "windows/widgets/program_font.h"
#include "windows/widgets/row_table.h"
#include "windows/widgets/screen_centre.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

namespace ostrilo {
namespace {

// Lists the files in the PostPet folders and the store folder, by file or by the archive that
// wrote them, and removes them or puts snack copies back through the journal. reload() is the hub:
// it gathers files and live writes, starts the digest reader on its own thread and fills both
// models; finished batches then refresh states, details and buttons. A folder change starts a
// timer that leads to reload() again. The commands build requests from the selected row, ask where
// the verdict calls for it, and reload before they tell the result.
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 466;
// A result or a question names at most this many files; the rest are counted.
constexpr std::size_t kFilesNamed = 12;
// Changes in the folders come in bursts (a run writes many files).
constexpr int kReloadDelayMilliseconds = 300;

QTableView* table(QWidget* parent, QAbstractItemModel* model, std::initializer_list<int> widths) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    dressRowTable(view, widths);
    return view;
}

QString nameOf(const QString& path) {
    return displayText(path.section(QLatin1Char('/'), -1));
}

QString countedLines(const QStringList& lines) {
    // With 15 lines, 12 are shown and a last line counts the other 3; with exactly 12 there is no
    // extra line.
    QStringList shown = lines.mid(0, qsizetype(kFilesNamed));
    if (lines.size() > qsizetype(kFilesNamed))
        shown.append(TInstalledDlg::tr("ほか %n 件", nullptr, int(lines.size() - qsizetype(kFilesNamed))));
    return shown.join(QLatin1Char('\n'));
}

void tellRemoval(const RemovalResult& result) {
    QStringList lines;
    for (const RemovalStep& step : result.steps)
        lines.append(nameOf(step.destination) + QStringLiteral(": ") + removalOutcomeText(step));
    const QString text = removalSummaryText(result) + QLatin1Char('\n') + countedLines(lines);
    if (result.complete())
        ShowInfo(text);
    else
        ShowError(text);
}

} // namespace

// The digest reader has to exist before the two models, which are given a reference to it. In the
// body the order counts too: connectHandlers() needs the widgets and their selection models, and
// reload() fills tables that must already be there. The journal may be null; the files are then
// listed, but the commands stay off.
TInstalledDlg::TInstalledDlg(const InstalledFolders& folders, Journal* journal, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      folders_(folders), journal_(journal), digests_(new FileDigests(this)),
      fileModel_(new InstalledFilesModel(*digests_, this)),
      archiveModel_(new ArchiveFilesModel(*digests_, this)), reloadTimer_(new QTimer(this)) {
    dressWindow(this, "InstalledDlg", tr("導入済み"));
    setFixedSize(kClientWidth, kClientHeight);
    openCentredOnScreen(this);
    buildControls();
    connectHandlers();
    watchFolders();
    reload();
    Files->setFocus();
}

TInstalledDlg::~TInstalledDlg() = default;

void TInstalledDlg::buildControls() {
    ByFile = place(new QRadioButton(tr("ファイルごと(&F)"), this), "ByFile", 8, 8, 130, 20);
    ByArchive = place(new QRadioButton(tr("アーカイブごと(&A)"), this), "ByArchive", 140, 8, 150, 20);
    ByFile->setChecked(true);
    KindLabel = place(plainLabel(tr("種別(&K):"), this), "KindLabel", 300, 11, 56, 16);
    KindFilter = place(new QComboBox(this), "KindFilter", 358, 8, 100, 22);
    // showFiltered() casts the chosen index to InstalledFilter::Kind, so these entries have to
    // stay in the order of that enum.
    KindFilter->addItems({tr("すべて"), tr("おやつ"), tr("部屋"), tr("宝物"), tr("ゲスト"), tr("その他")});
    NameLabel = place(plainLabel(tr("名前(&N):"), this), "NameLabel", 466, 11, 56, 16);
    NameFilter = place(new QLineEdit(this), "NameFilter", 524, 8, 108, 22);
    NameFilter->setClearButtonEnabled(true);
    KindLabel->setBuddy(KindFilter);
    NameLabel->setBuddy(NameFilter);
    KindFilter->setAccessibleName(tr("種別で絞り込み"));
    NameFilter->setAccessibleName(tr("名前で絞り込み"));

    // Both tables take the same rectangle, 624 wide, which is 640 less a margin of 8 on each side.
    // One is visible at a time, starting with the list by file.
    Files = place(table(this, fileModel_, {100, 48, 92, 50, 146, 300}), "Files", 8, 38, 624, 250);
    Archives = place(table(this, archiveModel_, {170, 150, 110, 180}), "Archives", 8, 38, 624, 250);
    Archives->hide();
    Files->setAccessibleName(tr("PostPet のフォルダのファイル"));
    Archives->setAccessibleName(tr("アーカイブごとのファイル"));

    DetailsLabel = place(plainLabel(tr("詳細"), this), "DetailsLabel", 8, 294, 200, 16);
    setHeadingFont(DetailsLabel);
    Details = place(new QPlainTextEdit(this), "Details", 8, 312, 624, 80);
    Details->setReadOnly(true);
    Details->setTabChangesFocus(true);
    // The few lines fit; the cursor keys scroll a long path.
    Details->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Details->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DetailsLabel->setBuddy(Details);
    Details->setAccessibleName(tr("選んだファイルの詳細"));

    RemoveFile = place(new QPushButton(tr("削除(&R)"), this), "RemoveFile", 8, 400, 100, 25);
    RemoveArchive = place(new QPushButton(tr("このアーカイブのファイルを削除(&E)"), this), "RemoveArchive",
                          116, 400, 240, 25);
    PutBack = place(new QPushButton(tr("おやつに戻す(&P)"), this), "PutBack", 364, 400, 130, 25);
    RemoveFile->setAccessibleDescription(tr("削除は履歴に残り、元に戻せます"));
    RemoveArchive->setAccessibleDescription(
        tr("選んだアーカイブが書き込んだファイルを削除します。ほかの解凍が書いたファイルはそのままです"));
    PutBack->setAccessibleDescription(tr("おやつの複製先フォルダにある複製をおやつに戻します"));

    Summary = place(plainLabel({}, this), "Summary", 8, 440, 420, 16);
    CloseButton = place(new QPushButton(tr("閉じる"), this), "CloseButton", 557, 436, 75, 25);
    for (QPushButton* button : {RemoveFile, RemoveArchive, PutBack, CloseButton})
        button->setAutoDefault(true);
    const QList<QWidget*> tabOrder{ByFile,  KindFilter, NameFilter,    Files,   Archives,
                                   Details, RemoveFile, RemoveArchive, PutBack, CloseButton};
    setTabOrder(ByFile, ByArchive);
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TInstalledDlg::connectHandlers() {
    // Each table keeps its selection while hidden, so a switch only has to show the other one's
    // details and set the buttons anew.
    const auto viewChanged = guarded([this] {
        const bool byFile = ByFile->isChecked();
        Files->setVisible(byFile);
        Archives->setVisible(!byFile);
        (byFile ? Files : Archives)->setFocus();
        showDetails();
        enableCommands();
    });
    // ByFile alone is watched: the two radio buttons share a parent and exclude each other, so
    // choosing ByArchive toggles it as well.
    connect(ByFile, &QRadioButton::toggled, this, viewChanged);
    connect(KindFilter, &QComboBox::currentIndexChanged, this, guarded([this] { showFiltered(); }));
    connect(NameFilter, &QLineEdit::textChanged, this, guarded([this] { showFiltered(); }));
    for (QTableView* view : {Files, Archives}) {
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, guarded([this] {
                    showDetails();
                    enableCommands();
                }));
    }
    // The reader queues its batches to this thread, so the models may be touched here. Details
    // that said the state was still being checked get their answer batch by batch, and the summary
    // drops its notice with the last one.
    connect(digests_, &FileDigests::batchRead, this, guarded([this] {
                fileModel_->statesRead();
                archiveModel_->statesRead();
                showDetails();
                showSummary();
                enableCommands();
            }));
    // Each start() sets the wait back to its beginning, so a burst ends in one reload: changes at
    // 0, 100 and 250 ms lead to a single one at about 550 ms.
    reloadTimer_->setSingleShot(true);
    reloadTimer_->setInterval(kReloadDelayMilliseconds);
    connect(reloadTimer_, &QTimer::timeout, this, guarded([this] { reload(); }));
    connect(RemoveFile, &QPushButton::clicked, this, guarded([this] { RemoveFileClick(); }));
    connect(RemoveArchive, &QPushButton::clicked, this, guarded([this] { RemoveArchiveClick(); }));
    connect(PutBack, &QPushButton::clicked, this, guarded([this] { PutBackClick(); }));
    connect(CloseButton, &QPushButton::clicked, this, guarded([this] { reject(); }));
}

void TInstalledDlg::watchFolders() {
    QStringList folders;
    if (!folders_.postPetFolder.isEmpty())
        for (const QString& kind : kindFolderNames())
            folders.append(joinPath(folders_.postPetFolder, kind));
    if (!folders_.storeFolder.isEmpty())
        folders.append(folders_.storeFolder);
    for (const QString& folder : folders) {
        // A folder that isn't an absolute path gets no watch; its changes then show only at the
        // next reload.
        if (!folder.startsWith(QLatin1Char('/')))
            continue;
        auto* watch = new FolderWatch(this);
        watch->watch(folder);
        connect(watch, &FolderWatch::changed, reloadTimer_, qOverload<>(&QTimer::start));
    }
}

void TInstalledDlg::reject() {
    // QDialog sends Esc and the title bar's close button here too, so these end with result 2 as
    // well, instead of Rejected, which is 0.
    done(2);
}

bool TInstalledDlg::journalWritable() const {
    return journal_ && journal_->writable();
}

int TInstalledDlg::currentRow(const QTableView* view) const {
    // The selected row counts, not the current index, which may stay when nothing is selected.
    // Callers have to test for -1 before they index a model.
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void TInstalledDlg::reload() {
    const int fileRow = currentRow(Files);
    // The path is kept, not the row, since files that came or went shift the rows.
    const QString selected = fileRow < 0 ? QString() : fileModel_->file(fileRow).path;
    // Stays empty without a journal or when reading it fails: the files are still listed, but with
    // no writes to tie them to.
    std::vector<LiveWrite> writes;
    if (journal_) {
        try {
            writes = journal_->liveWrites();
        } catch (const Exception& failure) {
            ShowError(failure.message());
        }
    }
    files_ = listInstalledFiles(folders_, writes);
    archives_ = archiveInstalls(writes);
    // The files a run wrote need their bytes read; the rest are told at once.
    QStringList toRead;
    for (const InstalledFile& file : files_)
        if (!file.chain.empty())
            toRead.append(file.path);
    // A destination may no longer be among the listed files, when it was deleted for instance, yet
    // its fate has to be found out too.
    for (const ArchiveInstall& archive : archives_)
        for (const ArchiveWrite& write : archive.writes)
            toRead.append(write.write().destination);
    toRead.removeDuplicates();
    // Started before the tables are filled: read() forgets the earlier digests and sets the
    // pending count, so showFiltered() doesn't show stale states and the summary says that
    // checking goes on.
    digests_->read(toRead);
    showFiltered();
    // showFiltered() has selected the first row; this moves back to the file selected before, if
    // it is still shown. The archive table stays on its first row.
    if (const int row = fileModel_->rowOf(selected); row >= 0)
        Files->selectRow(row);
}

void TInstalledDlg::showFiltered() {
    InstalledFilter filter;
    // currentIndex() is -1 when nothing is chosen; that counts as the first entry.
    filter.kind = InstalledFilter::Kind(std::max(0, KindFilter->currentIndex()));
    filter.name = NameFilter->text();
    fileModel_->show(files_, filter);
    archiveModel_->show(archives_, filter);
    // A filter that matches nothing leaves no row to select; currentRow() then gives -1, the
    // details go blank and the commands that need a row are off.
    for (QTableView* view : {Files, Archives})
        if (view->model()->rowCount() > 0)
            view->selectRow(0);
    showDetails();
    showSummary();
    enableCommands();
}

void TInstalledDlg::showSummary() {
    QString text = tr("%n 個のファイル", nullptr, int(files_.size()));
    if (!digests_->done())
        text += QStringLiteral("  ") + checkingText();
    Summary->setText(text);
}

void TInstalledDlg::showDetails() {
    QStringList lines;
    if (ByFile->isChecked()) {
        const int row = currentRow(Files);
        if (row >= 0) {
            const InstalledFile& file = fileModel_->file(row);
            lines.append(displayText(file.path));
            // runTimeText() writes a time in the zone it carries, hence the conversion to local
            // time first.
            lines.append(installedKindText(file.kind) + QStringLiteral("  ") +
                         tr("%1 バイト").arg(QLocale().toString(file.size)) + QStringLiteral("  ") +
                         runTimeText(file.modified.toLocalTime()));
            // An empty origin stands for a digest still being read; the next batchRead signal
            // brings this method here again.
            if (const std::optional<FileOrigin> origin = fileModel_->origin(row)) {
                lines.append(originText(*origin));
                if (const QString replaced = replacedText(*origin); !replaced.isEmpty())
                    lines.append(replaced);
            } else {
                lines.append(checkingText());
            }
            if (file.notInSnacks)
                lines.append(notInSnacksText());
        }
    } else {
        const int row = currentRow(Archives);
        if (row >= 0) {
            const LiveWrite& write = archiveModel_->write(row).write();
            lines.append(displayText(write.archive));
            lines.append(tr("%1 番の解凍 (%2)").arg(write.run).arg(runTimeText(write.when)));
            lines.append(displayText(write.destination));
            const std::optional<WriteFate> fate = archiveModel_->fate(row);
            lines.append(fate ? fateText(*fate) : checkingText());
        }
    }
    Details->setPlainText(lines.join(QLatin1Char('\n')));
}

void TInstalledDlg::enableCommands() {
    const bool writable = journalWritable();
    const bool byFile = ByFile->isChecked();
    const int fileRow = currentRow(Files);
    const int archiveRow = currentRow(Archives);
    // RemoveFile serves both views and goes by the selection of the visible one. The hidden table
    // keeps its selection, so the other two commands have to test byFile as well as their row.
    RemoveFile->setEnabled(writable && (byFile ? fileRow >= 0 : archiveRow >= 0));
    RemoveArchive->setEnabled(writable && !byFile && archiveRow >= 0);
    PutBack->setEnabled(writable && byFile && fileRow >= 0 && fileModel_->file(fileRow).notInSnacks &&
                        !folders_.postPetFolder.isEmpty());
}

namespace {

// The question for a file that goes only when the user agrees: it names the
// file and says why. No is the default.
bool agreesToRemove(QWidget* parent, const QStringList& named) {
    return askYesNo(parent, QMessageBox::Warning,
                    TInstalledDlg::tr("次のファイルは解凍したときのままではありません。削除しますか？") +
                        QLatin1Char('\n') + countedLines(named) + QLatin1Char('\n') +
                        TInstalledDlg::tr("削除したファイルは履歴に保存され、元に戻せます。"));
}

// The requests of an archive's removal, and the files among them that go
// only when the user agrees.
struct Planned {
    std::vector<RemovalRequest> requests;
    QStringList asked;
};

} // namespace

void TInstalledDlg::RemoveFileClick() {
    if (!journalWritable())
        return;
    RemovalRequest request;
    // The chain and the name are copied out of the row, so that a reload while the question is
    // open can't pull them away.
    std::vector<LiveWrite> chain;
    QString shown;
    if (ByFile->isChecked()) {
        const int row = currentRow(Files);
        if (row < 0)
            return;
        const InstalledFile& file = fileModel_->file(row);
        chain = file.chain;
        request.destination = chain.empty() ? file.path : chain.back().destination;
        request.kindFolder = file.storeCopy ? QString() : file.folder;
        shown = displayText(file.name);
    } else {
        const int row = currentRow(Archives);
        if (row < 0)
            return;
        const ArchiveWrite& write = archiveModel_->write(row);
        chain = write.chain;
        request.destination = write.write().destination;
        request.kindFolder = write.write().kindFolder;
        // Ties the request to the selected write. The view by file leaves `ofWrite` unset, as no
        // single write is meant there.
        request.ofWrite = write.write().id;
        shown = nameOf(request.destination);
    }
    // Judged here for the question; the journal judges again while it holds
    // the file, and leaves it when it changed meanwhile.
    const FileState state = fileStateAt(bytesFromText(request.destination));
    // Only a path that holds a file gets a verdict. For a missing file or another kind of entry
    // the request goes on without a question.
    if (state.kind == FileState::Kind::File) {
        const RemovalVerdict verdict = judgeRemoval(chain, state.digest, request.ofWrite);
        if (verdict.kind == RemovalVerdict::Kind::Ask) {
            if (!agreesToRemove(this, {shown + QStringLiteral(": ") + agreementReasonText(verdict.origin)}))
                return;
            // The agreement is bound to the bytes the user was asked about, not to the path.
            request.agreedDigest = state.digest;
        }
    }
    applyRemoval({request});
}

// The list is read again whatever the removal did, so it shows the files as
// they now stand before the result or the failure is told.
void TInstalledDlg::applyRemoval(const std::vector<RemovalRequest>& requests) {
    // Callers have to check journalWritable() first: journal_ is used here without a test.
    RemovalResult result;
    try {
        result = journal_->remove(requests);
    } catch (const Exception& failure) {
        reload();
        ShowError(failure.message());
        return;
    }
    reload();
    tellRemoval(result);
}

void TInstalledDlg::RemoveArchiveClick() {
    const int row = currentRow(Archives);
    if (!journalWritable() || row < 0)
        return;
    const ArchiveInstall& archive = archiveModel_->archive(row);
    Planned planned;
    for (const ArchiveWrite& write : archive.writes) {
        RemovalRequest request;
        request.destination = write.write().destination;
        request.kindFolder = write.write().kindFolder;
        request.ofWrite = write.write().id;
        const FileState state = fileStateAt(bytesFromText(request.destination));
        if (state.kind == FileState::Kind::File) {
            const RemovalVerdict verdict = judgeRemoval(write.chain, state.digest, request.ofWrite);
            if (verdict.kind == RemovalVerdict::Kind::Ask) {
                planned.asked.append(nameOf(request.destination) + QStringLiteral(": ") +
                                     agreementReasonText(verdict.origin));
                // Set ahead of the answer and taken back below if the user says no.
                request.agreedDigest = state.digest;
            }
        }
        // Each write gets a request, also one that is missing or needs agreement: with one changed
        // file out of three the question names one, and the journal gets three requests whatever
        // the answer.
        planned.requests.push_back(request);
    }
    // No leaves the changed files where they are; the others still go.
    if (!planned.asked.isEmpty() && !agreesToRemove(this, planned.asked))
        for (RemovalRequest& request : planned.requests)
            request.agreedDigest.reset();
    applyRemoval(planned.requests);
}

void TInstalledDlg::PutBackClick() {
    const int row = currentRow(Files);
    if (!journalWritable() || row < 0 || !fileModel_->file(row).notInSnacks)
        return;
    const QString copy = fileModel_->file(row).path;
    PutBackResult result;
    try {
        // The target is the first of the kind folders, so the order of kindFolderNames() matters
        // here.
        result = journal_->putBack({copy}, joinPath(folders_.postPetFolder, kindFolderNames().front()));
    } catch (const Exception& failure) {
        reload();
        ShowError(failure.message());
        return;
    }
    reload();
    QStringList lines;
    bool allBack = true;
    for (const PutBackStep& step : result.steps) {
        lines.append(nameOf(step.storeCopy) + QStringLiteral(": ") + putBackOutcomeText(step));
        // One step with another outcome is enough to turn the whole message into an error, though
        // its lines still name the copies that did go back.
        allBack = allBack && step.outcome == PutBackStep::Outcome::PutBack;
    }
    // Without a run number there is nothing in the history to point to, so the line is left out.
    if (result.run != 0)
        lines.prepend(
            tr("%1 番のおやつ戻しとして履歴に記録しました。履歴のウィンドウで元に戻せます").arg(result.run));
    if (allBack)
        ShowInfo(lines.join(QLatin1Char('\n')));
    else
        ShowError(lines.join(QLatin1Char('\n')));
}

} // namespace ostrilo
