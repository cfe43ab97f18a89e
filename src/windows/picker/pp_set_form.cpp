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

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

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

bool isInside(const QString& folder, const QString& root) {
    return root == kRoot || folder == root || folder.startsWith(root + QLatin1Char('/'));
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

TPPSetForm::TPPSetForm(QWidget* parent)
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
    DirectoryListBox1->setAccessibleDescription(tr("ダブルクリックか右矢印キーでそのフォルダに移ります"));
    DirectoryListBox1->installEventFilter(this);
    announceCurrentItemOnFocus(DirectoryListBox1);
    LblPath->setAccessibleDescription(tr("現在のフォルダ"));
    OKBtn->setDefault(true);
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, DriveComboBox1);
    setTabOrder(DriveComboBox1, DirectoryListBox1);

    folder_ = currentFolder();
    fillDrives();
    fillFolders();
    DirectoryListBox1Change();

    connect(OKBtn, &QPushButton::clicked, this, guarded([this] { done(1); }));
    connect(CancelBtn, &QPushButton::clicked, this, guarded([this] { done(2); }));
    connect(DirectoryListBox1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { runGuarded([this, item] { enterLine(item); }); });
    connect(DriveComboBox1, &QComboBox::activated, this, [this](int index) {
        runGuarded([this, index] { moveTo(DriveComboBox1->itemData(index).toString()); });
    });
    OKBtn->setFocus();
}

void TPPSetForm::fillDrives() {
    QStringList roots{kRoot};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots.append(volume.rootPath());
    // The drive shown is the file system the current folder lies on: the
    // deepest root above it. The folder comes from getcwd(), so it holds no
    // link that would hide its file system.
    int current = 0;
    for (const QString& root : roots) {
        DriveComboBox1->addItem(displayText(root), root);
        if (isInside(folder_, root) && root.size() > DriveComboBox1->itemData(current).toString().size())
            current = DriveComboBox1->count() - 1;
    }
    DriveComboBox1->setCurrentIndex(current);
}

void TPPSetForm::fillFolders() {
    DirectoryListBox1->clear();
    const QStringList path = pathFromRoot(folder_);
    for (qsizetype depth = 0; depth < path.size(); ++depth)
        addLine(path[depth], displayText(lastName(path[depth])), static_cast<int>(depth));
    for (const QString& name : listSubfolders(folder_))
        addLine(folder_ == kRoot ? kRoot + name : folder_ + QLatin1Char('/') + name, displayText(name),
                static_cast<int>(path.size()));
    QListWidgetItem* current = DirectoryListBox1->item(static_cast<int>(path.size() - 1));
    current->setData(Qt::AccessibleDescriptionRole, tr("現在のフォルダ"));
    DirectoryListBox1->setCurrentItem(current);
}

void TPPSetForm::addLine(const QString& path, const QString& name, int depth) {
    auto* item = new QListWidgetItem(QString(depth * kIndent, QLatin1Char(' ')) + name);
    item->setData(Qt::UserRole, path);
    // The indentation shows the eye the depth; a screen reader would read
    // it out as blanks.
    item->setData(Qt::AccessibleTextRole, name);
    DirectoryListBox1->addItem(item);
}

void TPPSetForm::enterLine(QListWidgetItem* item) {
    moveTo(item->data(Qt::UserRole).toString());
}

void TPPSetForm::moveTo(const QString& folder) {
    changeDirectory(folder);
    folder_ = currentFolder();
    fillFolders();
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
    // nowhere in a list of one column, enters the marked one.
    if (watched == DirectoryListBox1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Right && key->modifiers() == Qt::NoModifier) {
            if (QListWidgetItem* marked = DirectoryListBox1->currentItem())
                runGuarded([this, marked] { enterLine(marked); });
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
