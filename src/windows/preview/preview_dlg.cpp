// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/preview/preview_dlg.h"

#include "base/name_text.h"
#include "extraction/archiver_library.h"
#include "windows/boxes/event_guard.h"
#include "windows/preview/entry_contents_pane.h"
#include "windows/preview/preview_entries_model.h"
#include "windows/preview/preview_texts.h"
#include "windows/preview/preview_window_size.h"
#include "windows/widgets/layout.h"
#include "windows/widgets/plain_label.h"
#include "windows/widgets/program_font.h"
#include "windows/widgets/row_table.h"
#include "windows/widgets/screen_centre.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace ostrilo {
namespace {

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
      library_(loadArchiver()),
      model_(new PreviewEntriesModel(readArchivePreview(archive, folders, library_.get()), folders, this)) {
    dressWindow(this, "PreviewDlg", tr("内容 - %1").arg(archiveName(archive)));
    buildControls();
    fitColumns();
    const QSize kept = keptPreviewSize();
    sizeKept_ = kept.isValid();
    resize(sizeKept_ ? kept : defaultSize());
    openCentredOnScreen(this);
    connect(Entries->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            guarded([this] { EntriesSelect(); }));
    connect(ExtractButton, &QPushButton::clicked, this, guarded([this] { done(1); }));
    connect(CloseButton, &QPushButton::clicked, this, guarded([this] { reject(); }));
    // Once every effect is known the columns fit it, and a window at its
    // default size widens to show them whole.
    connect(model_, &PreviewEntriesModel::workedOut, this, guarded([this] {
                fitColumns();
                if (!sizeKept_)
                    resize(defaultSize().expandedTo(size()));
            }));
    if (library_)
        model_->startWorkingOut(library_, journal);
    if (model_->rowCount() > 0)
        Entries->selectRow(0);
    else
        Contents->showMessage(verdictText(model_->preview()));
    Entries->setFocus();
}

TPreviewDlg::~TPreviewDlg() {
    // The model, a child, goes after the members: its work must not outlive
    // the library.
    model_->stopWorkingOut();
}

void TPreviewDlg::buildControls() {
    const ArchivePreview& preview = model_->preview();
    ArchiveName = plainLabel(archiveName(preview.archive), this);
    ArchiveName->setObjectName(QStringLiteral("ArchiveName"));
    setHeadingFont(ArchiveName);
    Verdict = plainLabel(verdictText(preview), this);
    Verdict->setObjectName(QStringLiteral("Verdict"));
    Verdict->setWordWrap(true);
    // A label on a dialog is said on opening only when it reads as three
    // words or more, which Japanese never does: the verdict is the dialog's
    // description and that of the table that has the focus first.
    setAccessibleDescription(verdictText(preview));

    Entries = entryTable(this, model_);
    Entries->setObjectName(QStringLiteral("Entries"));
    // Rows measured for the columns' widths: enough to see the usual names
    // and effects, few enough to open 20,000 entries at once.
    Entries->horizontalHeader()->setResizeContentsPrecision(30);
    Entries->setAccessibleName(tr("書庫の中身"));
    Entries->setAccessibleDescription(verdictText(preview));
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

    // The pane shows one page at a time: its message, its text with the
    // encoding, or its picture; Tab passes over the hidden ones.
    setTabOrder(Entries, Contents->Message);
    setTabOrder(Contents->Message, Contents->Encoding);
    setTabOrder(Contents->Encoding, Contents->Text);
    setTabOrder(Contents->Text, Contents->Picture);
    setTabOrder(Contents->Picture, ExtractButton);
    setTabOrder(ExtractButton, CloseButton);
}

bool TPreviewDlg::workingOut() const {
    return model_->workingOut();
}

void TPreviewDlg::EntriesSelect() {
    const QModelIndexList rows = Entries->selectionModel()->selectedRows();
    if (rows.isEmpty() || !library_) {
        Contents->showMessage({});
        return;
    }
    Contents->showEntry(library_, model_->preview().archive, model_->entry(rows.front().row()));
}

void TPreviewDlg::done(int result) {
    model_->stopWorkingOut();
    if (isVisible() && !isMaximized())
        keepPreviewSize(size());
    QDialog::done(result);
}

// Every column as wide as the widest text of the rows measured (those in
// view and a few beyond), so that nothing is cut at the default size in
// either language; measured once, and what they need kept for the size.
void TPreviewDlg::fitColumns() {
    QHeaderView* header = Entries->horizontalHeader();
    const QAbstractItemView* view = Entries;
    columnsWidth_ = 0;
    for (int column = 0; column < header->count(); ++column) {
        const int needed = std::max(header->sectionSizeHint(column), view->sizeHintForColumn(column));
        header->resizeSection(column, needed);
        columnsWidth_ += needed;
    }
}

QSize TPreviewDlg::defaultSize() const {
    // The table's frame and scroll bar, and the window's margins.
    const QMargins margins = layout()->contentsMargins();
    const int width = columnsWidth_ + Entries->verticalScrollBar()->sizeHint().width() +
                      2 * Entries->frameWidth() + margins.left() + margins.right();
    QSize size(std::max(760, width), 520);
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    return size;
}

} // namespace ostrilo
