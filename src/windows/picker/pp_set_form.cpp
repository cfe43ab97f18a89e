// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/picker/pp_set_form.h"

#include "base/folder_files.h"
#include "base/name_text.h"
#include "base/paths.h"
#include "windows/boxes/event_guard.h"
#include "windows/widgets/bevel.h"
#include "windows/widgets/current_item_focus.h"
#include "windows/widgets/layout.h"
#include "windows/widgets/plain_label.h"
#include "windows/widgets/reader_roles.h"
#include "windows/widgets/screen_centre.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace ostrilo {
namespace {

constexpr int kIndent = 2;
const QString kRoot = QStringLiteral("/");

// The folders from the root down to `folder`, each as a full path.
QStringList pathFromRoot(const QString& folder) {
    QStringList paths{kRoot};
    QString path;
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        paths.append(path);
    }
    return paths;
}

QString lastName(const QString& path) {
    return path == kRoot ? kRoot : path.section(QLatin1Char('/'), -1);
}

} // namespace

QString shortenedPath(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString dots = QStringLiteral("...");
    for (qsizetype from = 1; from < parts.size(); ++from) {
        const QString text = kRoot + dots + QLatin1Char('/') + parts.mid(from).join(QLatin1Char('/'));
        if (metrics.horizontalAdvance(text) <= width)
            return text;
    }
    return parts.size() > 1 ? dots + QLatin1Char('/') + parts.last() : path;
}

TPPSetForm::TPPSetForm(QWidget* parent) : TPPSetForm(winePlacesFromEnvironment(), parent) {}

TPPSetForm::TPPSetForm(const WinePlaces& places, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    dressWindow(this, "PPSetForm", tr("フォルダの設定"));
    resize(314, 318);
    openCentredOnScreen(this);

    Bevel1 = new Bevel(this, "Bevel1", {8, 8, 297, 257}, Bevel::Shape::Box);
    DriveComboBox1 = place(new NamedComboBox(this), "DriveComboBox1", 24, 16, 265, 18);
    DirectoryListBox1 = place(new QListWidget(this), "DirectoryListBox1", 24, 40, 265, 185);
    QPalette white = DirectoryListBox1->palette();
    white.setColor(QPalette::Base, Qt::white);
    DirectoryListBox1->setPalette(white);
    LblPath = place(plainLabel({}, this), "LblPath", 24, 232, 265, 17);
    OKBtn = place(new QPushButton(tr("OK"), this), "OKBtn", 72, 279, 75, 25);
    CancelBtn = place(new QPushButton(tr("ｷｬﾝｾﾙ"), this), "CancelBtn", 168, 279, 75, 25);
    DriveComboBox1->setAccessibleName(tr("ドライブ"));
    DirectoryListBox1->setAccessibleName(tr("フォルダ"));
    DirectoryListBox1->setAccessibleDescription(
        tr("ダブルクリックか右矢印キーでそのフォルダに、左矢印キーで上のフォルダに移ります"));
    DirectoryListBox1->installEventFilter(this);
    announceCurrentItemOnFocus(DirectoryListBox1);
    LblPath->setAccessibleDescription(tr("現在のフォルダ"));
    OKBtn->setDefault(true);
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, DriveComboBox1);
    setTabOrder(DriveComboBox1, DirectoryListBox1);

    folder_ = currentFolder();
    fillDrives(places);
    fillFolders();
    DirectoryListBox1Change();

    connect(OKBtn, &QPushButton::clicked, this, guarded([this] { confirm(); }));
    connect(CancelBtn, &QPushButton::clicked, this, guarded([this] { done(2); }));
    connect(DirectoryListBox1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { runGuarded([this, item] { enterLine(item); }); });
    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int index) { runGuarded([this, index] { moveTo(drives_.value(index).folder); }); });
    OKBtn->setFocus();
}

void TPPSetForm::fillDrives(const WinePlaces& places) {
    drives_ = pickerDrives(places);
    for (const PickerDrive& drive : drives_)
        DriveComboBox1->addItem(drive.label, drive.folder);
    showDriveOfFolder();
}

void TPPSetForm::showDriveOfFolder() {
    // The drive shown is the one the current folder lies on: the closest
    // above it. The folder comes from getcwd(), so it holds no link, and
    // the drives' folders have theirs resolved too.
    DriveComboBox1->setCurrentIndex(driveHolding(drives_, folder_));
    // A reader names a combo box by what it is for; its value, the drive,
    // would go unheard without the description.
    DriveComboBox1->setAccessibleDescription(tr("現在のドライブ：%1").arg(DriveComboBox1->currentText()));
}

void TPPSetForm::fillFolders() {
    DirectoryListBox1->clear();
    const QStringList path = pathFromRoot(folder_);
    // The eye tells the folders above from those below by their indentation;
    // a reader hears it in each line's description, and the current folder's
    // whole path.
    const int currentDepth = static_cast<int>(path.size() - 1);
    for (int depth = 0; depth < currentDepth; ++depth)
        addLine(path[depth], displayText(lastName(path[depth])), tr("上のフォルダ"), depth);
    addLine(folder_, displayText(lastName(folder_)), tr("現在のフォルダ：%1").arg(displayText(folder_)),
            currentDepth);
    for (const QString& name : listSubfolders(folder_))
        addLine(folder_ == kRoot ? kRoot + name : folder_ + QLatin1Char('/') + name, displayText(name),
                tr("下のフォルダ"), currentDepth + 1);
    DirectoryListBox1->setCurrentRow(currentDepth);
}

void TPPSetForm::addLine(const QString& path, const QString& name, const QString& place, int depth) {
    auto* item = new QListWidgetItem(QString(depth * kIndent, QLatin1Char(' ')) + name);
    item->setData(Qt::UserRole, path);
    // The indentation would be read out as blanks.
    item->setData(Qt::AccessibleTextRole, name);
    item->setData(Qt::AccessibleDescriptionRole, place);
    DirectoryListBox1->addItem(item);
}

void TPPSetForm::moveUp() {
    if (folder_ == kRoot) {
        // Nothing is above the root; a key that did nothing at all would
        // leave a reader's user guessing.
        QApplication::beep();
        return;
    }
    const QString above = folder_.section(QLatin1Char('/'), 0, -2);
    moveTo(above.isEmpty() ? kRoot : above);
}

void TPPSetForm::confirm() {
    // The picker closes at once; the name change of the focused button is
    // what a reader can still say before the window goes.
    OKBtn->setFocus();
    OKBtn->setAccessibleName(tr("選んだフォルダ：%1").arg(displayText(folder_)));
    done(1);
}

void TPPSetForm::enterLine(QListWidgetItem* item) {
    moveTo(item->data(Qt::UserRole).toString());
}

void TPPSetForm::moveTo(const QString& folder) {
    changeDirectory(folder);
    folder_ = currentFolder();
    fillFolders();
    showDriveOfFolder();
    DirectoryListBox1Change();
}

void TPPSetForm::DirectoryListBox1Change() {
    LblPath->setText(shortenedPath(displayText(folder_), LblPath->fontMetrics(), LblPath->width()));
    // A screen reader reads the whole path, which the eye may see shortened.
    LblPath->setAccessibleName(displayText(folder_));
    // The button that has the focus when the picker opens tells the reader
    // where it stands, and tells it again after each move.
    OKBtn->setAccessibleDescription(tr("現在のフォルダ：%1").arg(displayText(folder_)));
}

bool TPPSetForm::eventFilter(QObject* watched, QEvent* event) {
    // Return confirms the current folder; the right arrow, which moves
    // nowhere in a list of one column, enters the marked one, the left arrow
    // the folder above.
    if (watched == DirectoryListBox1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Right && key->modifiers() == Qt::NoModifier) {
            if (QListWidgetItem* marked = DirectoryListBox1->currentItem())
                runGuarded([this, marked] { enterLine(marked); });
            return true;
        }
        if (key->key() == Qt::Key_Left && key->modifiers() == Qt::NoModifier) {
            runGuarded([this] { moveUp(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPPSetForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        (focusWidget() == CancelBtn ? CancelBtn : OKBtn)->click();
        return;
    case Qt::Key_Escape:
        CancelBtn->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TPPSetForm::closeEvent(QCloseEvent* event) {
    event->accept();
    done(2);
}

} // namespace ostrilo
