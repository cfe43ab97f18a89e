// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/preview/preview_dlg.h"

#include "base/name_text.h"
#include "extraction/archiver_library.h"
#include "windows/boxes/event_guard.h"
#include "windows/preview/entry_contents_pane.h"
#include "windows/preview/preview_entries_model.h"
#include "windows/preview/preview_texts.h"
#include "windows/widgets/layout.h"
#include "windows/widgets/plain_label.h"
#include "windows/widgets/program_font.h"
#include "windows/widgets/row_table.h"
#include "windows/widgets/screen_centre.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace ostrilo {
namespace {

// A slice of effects per turn of the event loop: the window stays quick to
// answer while a large archive is worked through.
constexpr int kSliceMilliseconds = 20;

QTableView* entryTable(QWidget* parent, QAbstractItemModel* model) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    dressRowTable(view, {150, 56, 116, 100, 110, 120});
    return view;
}

QString archiveName(const QString& path) {
    const QString name = path.section(QLatin1Char('/'), -1);
    return displayText(name.isEmpty() ? path : name);
}

} // namespace

TPreviewDlg::TPreviewDlg(const QString& archive, const PreviewFolders& folders, const Journal* journal,
                         const ArchiverLoader& loadArchiver, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      library_(loadArchiver()), journal_(journal),
      model_(new PreviewEntriesModel(readArchivePreview(archive, folders, library_.get()), folders, this)),
      effectsTimer_(new QTimer(this)) {
    dressWindow(this, "PreviewDlg", tr("内容 - %1").arg(archiveName(archive)));
    resize(760, 520);
    openCentredOnScreen(this);
    buildControls();
    connect(Entries->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            guarded([this] { EntriesSelect(); }));
    connect(ExtractButton, &QPushButton::clicked, this, guarded([this] { done(1); }));
    connect(CloseButton, &QPushButton::clicked, this, guarded([this] { reject(); }));
    connect(effectsTimer_, &QTimer::timeout, this, guarded([this] { workOutSomeEffects(); }));
    if (library_ && model_->rowCount() > 0)
        effectsTimer_->start(0);
    if (model_->rowCount() > 0)
        Entries->selectRow(0);
    else
        Contents->showMessage(verdictText(model_->preview()));
    Entries->setFocus();
}

TPreviewDlg::~TPreviewDlg() = default;

void TPreviewDlg::buildControls() {
    const ArchivePreview& preview = model_->preview();
    ArchiveName = plainLabel(archiveName(preview.archive), this);
    ArchiveName->setObjectName(QStringLiteral("ArchiveName"));
    setHeadingFont(ArchiveName);
    Verdict = plainLabel(verdictText(preview), this);
    Verdict->setObjectName(QStringLiteral("Verdict"));
    Verdict->setWordWrap(true);

    Entries = entryTable(this, model_);
    Entries->setObjectName(QStringLiteral("Entries"));
    Entries->setAccessibleName(tr("書庫の中身"));
    Contents = new EntryContentsPane(this);
    Contents->setObjectName(QStringLiteral("Contents"));
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(Entries);
    split->addWidget(Contents);
    split->setChildrenCollapsible(false);
    split->setAccessibleName(tr("書庫の中身と選んだ項目"));
    split->handle(1)->setAccessibleName(tr("境界"));

    ExtractButton = new QPushButton(tr("解凍(&X)"), this);
    ExtractButton->setObjectName(QStringLiteral("ExtractButton"));
    ExtractButton->setEnabled(preview.verdict == ArchivePreview::Verdict::Accepted);
    ExtractButton->setAccessibleDescription(tr("この書庫をいつもの手順で解凍します"));
    CloseButton = new QPushButton(tr("閉じる"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    for (QPushButton* button : {ExtractButton, CloseButton})
        button->setAutoDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ExtractButton);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ArchiveName);
    layout->addWidget(Verdict);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    setTabOrder(Entries, Contents->Encoding);
    setTabOrder(Contents->Encoding, Contents->Text);
    setTabOrder(Contents->Text, ExtractButton);
    setTabOrder(ExtractButton, CloseButton);
}

bool TPreviewDlg::workingOut() const {
    return effectsTimer_->isActive();
}

void TPreviewDlg::workOutSomeEffects() {
    if (!model_->workOutEffects(*library_, journal_, kSliceMilliseconds))
        effectsTimer_->stop();
}

void TPreviewDlg::EntriesSelect() {
    const QModelIndexList rows = Entries->selectionModel()->selectedRows();
    if (rows.isEmpty() || !library_) {
        Contents->showMessage({});
        return;
    }
    Contents->showEntry(*library_, model_->preview().archive, model_->entry(rows.front().row()));
}

void TPreviewDlg::reject() {
    effectsTimer_->stop();
    QDialog::reject();
}

} // namespace ostrilo
