// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/long_list_combo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListView>
#include <QProxyStyle>
#include <QStyledItemDelegate>

namespace ostrilo {
namespace {

// Far more characters than a row of the list can show: laying out the rest
// of a long item only costs time.
constexpr qsizetype kShownCharacters = 1024;

class CutTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text.truncate(kShownCharacters);
    }
};

// Sizing a pop-up to its contents measures every item's whole text.
class ListBelowStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void fitForLongLists(QComboBox* box) {
    auto* style = new ListBelowStyle;
    style->setParent(box);
    box->setStyle(style);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setItemDelegate(new CutTextDelegate(box));
    if (auto* list = qobject_cast<QListView*>(box->view()))
        list->setUniformItemSizes(true);
}

} // namespace ostrilo
