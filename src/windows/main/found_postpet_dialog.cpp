// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/main/found_postpet_dialog.h"

#include "base/name_text.h"
#include "windows/boxes/event_guard.h"
#include "windows/widgets/current_item_focus.h"
#include "windows/widgets/layout.h"
#include "windows/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrilo {

// Fills a list with one row per found folder and turns the current row into chosen_. Each row
// keeps the path itself under Qt::UserRole, apart from the label and tooltip meant for reading,
// and `use` copies that path before it accepts. Closing leaves chosen_ empty, so the caller can go
// by chosenFolder() alone.
FoundPostPetDialog::FoundPostPetDialog(const QList<FoundPostPet>& found, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint), found_(found) {
    dressWindow(this, "FoundPostPetDialog", tr("PostPetフォルダが見つかりました"));
    const QString explanation =
        tr("Wine の中に PostPet フォルダが見つかりました。使うフォルダを選んでください。"
           "あとから ＰｏｓｔＰｅｔフォルダ欄の一覧でも選べます。");
    QLabel* text = plainLabel(explanation, this);
    text->setWordWrap(true);
    FoundList = new QListWidget(this);
    FoundList->setObjectName(QStringLiteral("FoundList"));
    FoundList->setAccessibleName(tr("見つかったPostPetフォルダ"));
    FoundList->setAccessibleDescription(explanation);
    for (const FoundPostPet& one : found_) {
        auto* item = new QListWidgetItem(foundFolderLabel(one), FoundList);
        item->setToolTip(displayText(one.folder));
        item->setData(Qt::UserRole, one.folder);
    }
    // With no folders there is no row 0: the current item stays null and `use` does nothing.
    FoundList->setCurrentRow(0);
    announceCurrentItemOnFocus(FoundList);
    UseBtn = new QPushButton(tr("使う"), this);
    UseBtn->setObjectName(QStringLiteral("UseBtn"));
    UseBtn->setAccessibleDescription(tr("選んだフォルダをＰｏｓｔＰｅｔフォルダにします"));
    // Buttons in a dialog are auto-default, so Return goes to CloseBtn instead while that one has
    // the focus.
    UseBtn->setDefault(true);
    CloseBtn = new QPushButton(tr("閉じる"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(UseBtn);
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(FoundList);
    layout->addLayout(buttons);
    resize(460, 240);

    const auto use = [this] {
        if (QListWidgetItem* item = FoundList->currentItem()) {
            chosen_ = item->data(Qt::UserRole).toString();
            accept();
        }
    };
    connect(UseBtn, &QPushButton::clicked, this, guarded(use));
    connect(FoundList, &QListWidget::itemDoubleClicked, this, guarded(use));
    connect(CloseBtn, &QPushButton::clicked, this, guarded([this] { reject(); }));
    // The list, not a button, starts with the focus, so the arrow keys change the choice at once.
    FoundList->setFocus();
}

} // namespace ostrilo
