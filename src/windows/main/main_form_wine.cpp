// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/main/main_form_wine.h"

#include "base/name_text.h"
#include "windows/boxes/event_guard.h"
#include "windows/boxes/message_boxes.h"
#include "windows/main/found_postpet_dialog.h"
#include "windows/main/main_form.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <memory>

namespace ostrilo {
namespace {

// A found item's folder; the list file's own entries have none.
constexpr int kFoundFolderRole = Qt::UserRole + 31;

// The PostPet folder's items: a found folder shows its label in the
// drop-down, but the field, which takes an item's edit text, gets its path.
class FolderItemsModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::EditRole) {
            const QVariant folder = QStandardItemModel::data(index, kFoundFolderRole);
            if (folder.isValid())
                return folder;
        }
        return QStandardItemModel::data(index, role);
    }
};

bool isFoundItem(const QComboBox* box, int index) {
    return box->itemData(index, kFoundFolderRole).isValid();
}

// The first found item, and the separator before it: the list file's
// entries end there.
int firstFoundOrSeparator(const QComboBox* box) {
    for (int i = 0; i < box->count(); ++i)
        if (isFoundItem(box, i) ||
            box->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator"))
            return i;
    return box->count();
}

// The PostPet folder field's right-click menu: the field's own commands,
// then the search. The menu bar has no room left for it.
class SearchInFieldMenu : public QObject {
public:
    SearchInFieldMenu(QLineEdit* field, QAction* command) : QObject(field), field_(field), command_(command) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != field_ || event->type() != QEvent::ContextMenu)
            return QObject::eventFilter(watched, event);
        const std::unique_ptr<QMenu> menu(field_->createStandardContextMenu());
        menu->addSeparator();
        menu->addAction(command_);
        menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }

private:
    QLineEdit* field_;
    QAction* command_;
};

} // namespace

MainFormWine::MainFormWine(TMainForm& form, QAction* command)
    : QObject(&form), form_(form), command_(command), search_(this) {
    auto* model = new FolderItemsModel(form.PPFolder);
    form.PPFolder->setModel(model);
    connect(&search_, &PostPetSearch::finished, this, guarded([this] { takeResult(); }));
    connect(command_, &QAction::triggered, this,
            guarded([this] { search(winePlacesFromEnvironment(), true); }));
    connect(form.PPFolder, &QComboBox::activated, this, [this](int index) {
        if (isFoundItem(form_.PPFolder, index))
            runGuarded(
                [this, index] { useFolder(form_.PPFolder->itemData(index, kFoundFolderRole).toString()); });
    });
    connect(form.PPFolder, &QComboBox::editTextChanged, this, guarded([this] { showWindowsForm(); }));
}

void MainFormWine::search(const WinePlaces& places, bool fromMenu) {
    if (!search_.start(places))
        return;
    fromMenu_ = fromMenu;
    command_->setEnabled(false);
}

void MainFormWine::takeResult() {
    command_->setEnabled(true);
    drives_.clear();
    for (const WinePrefix& prefix : search_.result().prefixes)
        drives_.insert(prefix.path, wineDrives(prefix.path));
    showFoundItems();
    showWindowsForm();
    emit searched();
    if (fromMenu_) {
        if (found().isEmpty())
            ShowInfo(tr("Wine の中に PostPet フォルダは見つかりませんでした"));
        else
            offerFound();
    } else if (!offeredAtStart_ && !found().isEmpty() && form_.PPFolder->currentText().isEmpty() &&
               !QApplication::activeModalWidget()) {
        // Said once, and only while nothing else asks the user something.
        offeredAtStart_ = true;
        offerFound();
    }
}

void MainFormWine::showFoundItems() {
    QComboBox* box = form_.PPFolder;
    // Replacing the items must not change the field's text.
    const QSignalBlocker blocker(box);
    const QString text = box->currentText();
    const int listed = firstFoundOrSeparator(box);
    while (box->count() > listed)
        box->removeItem(listed);
    QStringList listedFolders;
    for (int i = 0; i < listed; ++i)
        listedFolders.append(box->itemText(i));
    bool separated = false;
    for (const FoundPostPet& one : found()) {
        // A folder already in the list file is offered there.
        if (listedFolders.contains(one.folder))
            continue;
        if (!separated) {
            // Qt marks a separator by this description.
            box->insertSeparator(box->count());
            separated = true;
        }
        const QString label = foundFolderLabel(one);
        box->addItem(label);
        const int index = box->count() - 1;
        box->setItemData(index, one.folder, kFoundFolderRole);
        box->setItemData(index, tr("見つかったフォルダ：%1").arg(label), Qt::AccessibleTextRole);
        box->setItemData(index, displayText(one.folder), Qt::ToolTipRole);
    }
    box->setEditText(text);
}

void MainFormWine::offerFound() {
    FoundPostPetDialog dialog(found(), &form_);
    if (dialog.exec() == QDialog::Accepted && !dialog.chosenFolder().isEmpty()) {
        useFolder(dialog.chosenFolder());
        form_.PPFolder->setEditText(dialog.chosenFolder());
    }
}

void MainFormWine::useFolder(const QString& folder) {
    form_.AddFolderToList(folder);
    showFoundItems();
}

QString MainFormWine::windowsFormOf(const QString& folder) const {
    const QString resolved = resolvedPath(folder);
    if (resolved.isEmpty())
        return {};
    for (auto prefix = drives_.begin(); prefix != drives_.end(); ++prefix)
        if (resolved.startsWith(prefix.key() + QLatin1Char('/')))
            return windowsPath(prefix.value(), resolved);
    return {};
}

void MainFormWine::showWindowsForm() {
    const QString windows = windowsFormOf(form_.PPFolder->currentText());
    form_.PPFolder->setToolTip(
        windows.isEmpty() ? QString()
                          : tr("%1\nWindows では %2")
                                .arg(displayText(form_.PPFolder->currentText()), displayText(windows)));
}

MainFormWine* addWineSearch(TMainForm& form) {
    auto* command = new QAction(TMainForm::tr("Wine の中の PostPet フォルダを探す(&W)"), &form);
    command->setObjectName(QStringLiteral("FindPostPet"));
    // The key that looks again in a file manager.
    command->setShortcut(Qt::Key_F5);
    command->setShortcutContext(Qt::WindowShortcut);
    form.addAction(command);
    new SearchInFieldMenu(form.PPFolder->lineEdit(), command);
    auto* wine = new MainFormWine(form, command);
    wine->setObjectName(QStringLiteral("MainFormWine"));
    // The window is up before the search ends, whatever the disk does.
    wine->search(winePlacesFromEnvironment(), false);
    return wine;
}

} // namespace ostrilo
