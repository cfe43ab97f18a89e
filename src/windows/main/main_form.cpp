// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/main/main_form.h"

#include "extraction/archiver_library.h"
#include "history/journal.h"
#include "windows/boxes/event_guard.h"
#include "windows/boxes/message_boxes.h"
#include "windows/boxes/replace_question.h"
#include "windows/confirm/ext_query_dlg.h"
#include "windows/main/file_list_box.h"
#include "windows/main/main_form_installed.h"
#include "windows/main/main_form_preview.h"
#include "windows/main/main_form_wine.h"
#include "windows/widgets/bevel.h"
#include "windows/widgets/layout.h"
#include "windows/widgets/long_list_combo.h"
#include "windows/widgets/menu_keys_first.h"
#include "windows/widgets/plain_label.h"
#include "windows/widgets/program_font.h"
#include "windows/widgets/reader_roles.h"
#include "windows/widgets/screen_centre.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace ostrilo {
namespace {

// Builds the main window and turns what its fields hold into extraction runs. The constructor
// makes the controls first, because the menu, the handlers and the key filter reach them through
// the member pointers. ExtractClick and ExtractFiles both say any journal notice, collect the
// shared settings through runInputs and give the run a MainFormRunUi to ask and report through.
// Alongside, describeExtract keeps the extract button's spoken description in step with the list's
// selection.
constexpr int kClientWidth = 331;
constexpr int kClientHeight = 398;
constexpr int kMenuBarHeight = 19;

QLabel* heading(QWidget* parent, const char* name, const QString& text, int left, int top, int width) {
    auto* label = place(plainLabel(text, parent), name, left, top, width, 16);
    setHeadingFont(label);
    return label;
}

// The run's way to the boxes and the confirmation dialog.
class MainFormRunUi : public RunUi {
public:
    explicit MainFormRunUi(QWidget* owner, FileListBox* list) : owner_(owner), list_(list) {}
    void showError(const QString& text) override { ShowError(text); }
    void showInfo(const QString& text) override { ShowInfo(text); }
    std::unique_ptr<KindQuestion> createQuestion() override { return std::make_unique<TExtQueryDlg>(owner_); }
    bool replaceWithoutHistory(const QString& destination) override {
        return askReplaceWithoutHistory(owner_, destination);
    }
    // The list ignores a path outside the folder it shows, so an archive dropped from elsewhere
    // gets no mark.
    void stillBeingWritten(const QString& archive) override { list_->showWhenWritten(archive); }

private:
    // Both pointers are borrowed; each run's object lives on the stack of the call that starts it.
    QWidget* owner_;
    FileListBox* list_;
};

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), loadArchiver([] { return ArchiverLibrary::load(); }) {
    dressWindow(this, "MainForm", kAppTitle);
    buildControls();
    buildMenu();
    addPreviewCommand(*this);
    addInstalledCommand(*this);
    addWineSearch(*this);
    connectHandlers();
    acceptDropsOnFolderFields();
    // The controls are placed in client coordinates, so the menu bar's height comes on top: 398 +
    // 19 makes the window 417 high.
    resize(kClientWidth, kClientHeight + kMenuBarHeight);
    openCentredOnScreen(this);
    PPFSet->setFocus();
    ApplyStoredFont();
    LoadSettings();
    openJournal();
}

// Defined here because journal_ is a unique_ptr to a class the header only declares; deleting it
// needs the full type.
TMainForm::~TMainForm() = default;

void TMainForm::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);

    // Made before the controls it frames: later siblings are stacked above it, so it neither
    // covers them nor takes their clicks.
    Bevel1 = new Bevel(client, "Bevel1", {8, 48, 313, 289}, Bevel::Shape::Panel);

    Label1 = heading(client, "Label1", tr("ＰｏｓｔＰｅｔフォルダ"), 16, 0, 117);
    PPFolder = place(new NamedComboBox(client), "PPFolder", 16, 16, 241, 20);
    PPFolder->setEditable(true);
    // Otherwise Return in the edit field would add the typed text to the items, which must match
    // the entries in folderList_.
    PPFolder->setInsertPolicy(QComboBox::NoInsert);
    fitForLongLists(PPFolder);
    PPFSet = place(new QPushButton(tr("参照"), client), "PPFSet", 264, 16, 49, 17);

    Label2 = heading(client, "Label2", tr("ダウンロードフォルダ"), 16, 56, 141);
    DLFolder = place(new QLineEdit(client), "DLFolder", 16, 72, 241, 20);
    DLFSet = place(new QPushButton(tr("参照"), client), "DLFSet", 264, 72, 49, 17);

    Label3 = heading(client, "Label3", tr("解凍するファイルを選択"), 16, 104, 161);
    FileList = place(new FileListBox(client), "FileList", 16, 120, 217, 209);
    Extract = place(new QPushButton(tr("解凍"), client), "Extract", 240, 128, 75, 25);
    setHeadingFont(Extract);

    CopyFlag =
        place(new QCheckBox(tr("おやつは以下のフォルダに複製を作る"), client), "CopyFlag", 8, 344, 217, 17);
    // Set before connectHandlers, so CopyFlagClick does not run; StoreFolder and SFSet start
    // enabled, which already agrees with a checked box.
    CopyFlag->setChecked(true);
    StoreFolder = place(new QLineEdit(client), "StoreFolder", 8, 368, 257, 17);
    SFSet = place(new QPushButton(tr("参照"), client), "SFSet", 272, 368, 49, 17);

    // A focused button takes Enter as well as Space.
    for (QPushButton* button : {PPFSet, DLFSet, Extract, SFSet})
        button->setAutoDefault(true);

    // The fields and buttons a screen reader could not tell apart by their
    // captions alone.
    PPFolder->setAccessibleName(tr("ＰｏｓｔＰｅｔフォルダ"));
    PPFSet->setAccessibleName(tr("ＰｏｓｔＰｅｔフォルダを参照"));
    DLFolder->setAccessibleName(tr("ダウンロードフォルダ"));
    DLFSet->setAccessibleName(tr("ダウンロードフォルダを参照"));
    FileList->setAccessibleName(tr("解凍するファイル"));
    FileList->setAccessibleDescription(tr("選んだファイルは解凍ボタンかダブルクリックで解凍されます"));
    StoreFolder->setAccessibleName(tr("おやつの複製先フォルダ"));
    SFSet->setAccessibleName(tr("おやつの複製先フォルダを参照"));

    // The list is the tab order itself, each widget chained to the one before. PPFolder follows
    // Extract although it stands at the top of the window.
    const QList<QWidget*> tabOrder{PPFSet,   DLFolder, DLFSet,      FileList, Extract,
                                   PPFolder, CopyFlag, StoreFolder, SFSet};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TMainForm::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setFixedHeight(kMenuBarHeight);
    bar->setAccessibleName(tr("メニュー"));
    auto command = [bar](const char* name, const QString& caption, QKeyCombination key) {
        QAction* action = bar->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        return action;
    };
    FontSet = command("FontSet", tr("ﾌｫﾝﾄ(&F)"), Qt::CTRL | Qt::Key_F);
    ShowHistory = command("ShowHistory", tr("履歴(&H)"), Qt::CTRL | Qt::Key_H);
    ShowAbout = command("ShowAbout", tr("ﾊﾞｰｼﾞｮﾝ情報(&A)"), Qt::CTRL | Qt::Key_A);
    Exit = command("Exit", tr("終了(&X)"), Qt::CTRL | Qt::Key_X);

    // Ctrl+A and Ctrl+X mean select all and cut in a text field, and the list has its own Ctrl+A.
    // As an event filter, this object sees the keys before those widgets do.
    auto* keys = new MenuKeysFirst({FontSet, ShowHistory, ShowAbout, Exit}, this);
    // PPFolder->lineEdit() is null until buildControls has made the combo box editable.
    for (QWidget* field : {static_cast<QWidget*>(DLFolder), static_cast<QWidget*>(StoreFolder),
                           static_cast<QWidget*>(PPFolder), static_cast<QWidget*>(PPFolder->lineEdit()),
                           static_cast<QWidget*>(FileList)})
        field->installEventFilter(keys);
}

void TMainForm::connectHandlers() {
    connect(PPFSet, &QPushButton::clicked, this, guarded([this] { PPFSetClick(); }));
    connect(DLFSet, &QPushButton::clicked, this, guarded([this] { DLFSetClick(); }));
    connect(SFSet, &QPushButton::clicked, this, guarded([this] { SFSetClick(); }));
    connect(PPFolder, &QComboBox::editTextChanged, this, guarded([this] { PPFolderChange(); }));
    connect(DLFolder, &QLineEdit::textChanged, this, guarded([this] { DLFolderChange(); }));
    connect(StoreFolder, &QLineEdit::textChanged, this, guarded([this] { StoreFolderChange(); }));
    connect(FontSet, &QAction::triggered, this, guarded([this] { FontSetClick(); }));
    connect(ShowHistory, &QAction::triggered, this, guarded([this] { ShowHistoryClick(); }));
    connect(ShowAbout, &QAction::triggered, this, guarded([this] { ShowAboutClick(); }));
    connect(Extract, &QPushButton::clicked, this, guarded([this] { ExtractClick(); }));
    connect(FileList, &FileListBox::fileDoubleClicked, this, guarded([this] { ExtractClick(); }));
    connect(CopyFlag, &QCheckBox::toggled, this, guarded([this] { CopyFlagClick(); }));
    // Tied to the selection model the list has now; a later setModel on the list would create
    // another one, and this connection would not follow.
    connect(FileList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { describeExtract(); });
    // A folder read again may drop the selection without a signal.
    connect(FileList, &FileListBox::refreshed, this, [this] { describeExtract(); });
    // The list's first read and its moves to another folder replace the names without emitting
    // refreshed, so the reset is listened to as well.
    connect(FileList->model(), &QAbstractItemModel::modelReset, this, [this] { describeExtract(); });
    describeExtract();
    connect(Exit, &QAction::triggered, this, guarded([this] { ExitClick(); }));
}

// ExtractClick adds the selected names and both download folders to this; ExtractFiles hands its
// paths over separately and leaves those members unset. The journal pointer is borrowed from the
// window.
RunInputs TMainForm::runInputs() const {
    RunInputs inputs;
    inputs.postPetFolder = PPFolder->currentText();
    inputs.storeFolder = StoreFolder->text();
    inputs.copySnacks = CopyFlag->isChecked();
    inputs.journal = runJournal();
    return inputs;
}

void TMainForm::describeExtract() {
    const QString text =
        FileList->selectedCount() == 0 ? tr("解凍するファイルが選ばれていません") : QString();
    // Only a step between none and some changes the text: selecting a second file leaves it empty,
    // and nothing is set.
    if (Extract->accessibleDescription() != text)
        Extract->setAccessibleDescription(text);
}

// An empty selection does not end the press: the run still starts, with selectedArchives empty.
void TMainForm::ExtractClick() {
    if (FileList->selectedCount() == 0) {
        // Nothing to extract: the reason is said again, as the press itself
        // makes no sound.
        describeExtract();
        // The text usually stands already, and describeExtract then sets nothing, so the event is
        // sent by hand.
        QAccessibleEvent told(Extract, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&told);
    }
    sayJournalNotice();
    RunInputs inputs = runInputs();
    const QStringList names = FileList->items();
    // Rows and names share an index, as items() is the model's own list. With rows 0 and 2
    // selected, names[0] and names[2] are added, in list order and not in the order of clicking.
    for (int row = 0; row < names.size(); ++row)
        if (FileList->isItemSelected(row))
            inputs.selectedArchives.append(names[row]);
    inputs.downloadFolder = DLFolder->text();
    // This is the folder the names came from. It can differ from the field's text: an empty text,
    // for one, leaves the list where it was.
    inputs.listedFolder = FileList->folder();
    MainFormRunUi ui(this, FileList);
    runExtraction(inputs, ui, loadArchiver);
}

// The list's selection plays no part here, but the PostPet folder, the copy option and its folder
// still come from the window.
void TMainForm::ExtractFiles(const QStringList& archivePaths) {
    sayJournalNotice();
    MainFormRunUi ui(this, FileList);
    runExtractionOfFiles(archivePaths, runInputs(), ui, loadArchiver);
}

void TMainForm::ExitClick() {
    close();
}

void TMainForm::CopyFlagClick() {
    // Only disabled, never cleared: the text is there again when the box is ticked, and runInputs
    // passes it on even while copySnacks is false.
    StoreFolder->setEnabled(CopyFlag->isChecked());
    SFSet->setEnabled(CopyFlag->isChecked());
}

} // namespace ostrilo
