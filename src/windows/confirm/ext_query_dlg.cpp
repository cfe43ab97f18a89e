// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/confirm/ext_query_dlg.h"

#include "windows/boxes/event_guard.h"
#include "windows/widgets/layout.h"
#include "windows/widgets/plain_label.h"
#include "windows/widgets/program_font.h"
#include "windows/widgets/reader_roles.h"
#include "windows/widgets/screen_centre.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace ostrilo {
namespace {

constexpr int kClientWidth = 234;
constexpr int kClientHeight = 268;
constexpr int kGroupCaptionHeight = 16;
constexpr int kKindCount = 4;

QLabel* line(QWidget* parent, const char* name, int top, const QString& text = {}) {
    auto* label = place(plainLabel(text, parent), name, 16, top, 201, 16);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

} // namespace

TExtQueryDlg::TExtQueryDlg(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    dressWindow(this, "ExtQueryDlg", tr("確認"));
    setFixedSize(kClientWidth, kClientHeight);
    openCentredOnScreen(this);

    Line1 = line(this, "Line1", 16);
    Line2 = line(this, "Line2", 32);
    Line3 = line(this, "Line3", 48, tr("間違いなら、ﾗｼﾞｵﾎﾞﾀﾝで変更して下さい"));
    Line4 = line(this, "Line4", 64, tr("次のﾌｫﾙﾀﾞに解凍されます"));
    Line5 = line(this, "Line5", 80);
    buildRadioGroup();
    // The focused kind tells the question and its destination whole; the
    // advice is the dialog's own description, read as it opens.
    for (QLabel* label : {Line1, Line2, Line4, Line5})
        tieToTeller(label, RGroup);
    tieToTeller(Line3, this);
    setAccessibleDescription(Line3->text());

    Extract = place(new QPushButton(tr("解凍"), this), "Extract", 24, 224, 75, 25);
    Cancel = place(new QPushButton(tr("ｷｬﾝｾﾙ"), this), "Cancel", 136, 224, 75, 25);
    for (QPushButton* button : {Extract, Cancel}) {
        setHeadingFont(button);
        // Neither is ever the default: Enter is handled below.
        button->setAutoDefault(false);
    }
    connect(Extract, &QPushButton::clicked, this, guarded([this] { done(1); }));
    connect(Cancel, &QPushButton::clicked, this, guarded([this] { done(2); }));
    QWidget* const tabOrder[] = {item(0), item(1), item(2), item(3), Extract, Cancel};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TExtQueryDlg::buildRadioGroup() {
    RGroup = place(new QGroupBox(tr("種別"), this), "RGroup", 24, 104, 185, 105);
    items_ = new QButtonGroup(this);
    const QString captions[] = {tr("おやつ"), tr("部屋"), tr("宝物"), tr("ゲスト")};
    // Two equal columns filled top to bottom; the rows share the height
    // below the caption evenly.
    const int columnWidth = (RGroup->width() - 16) / 2;
    const int rowHeight = (RGroup->height() - kGroupCaptionHeight - 8) / 2;
    // The buttons lie on a plain surface filling the group: Qt makes the
    // caption of a group the label of each button directly in it, and a
    // screen reader would say "種別" for the group and again for each button.
    auto* surface = new QWidget(RGroup);
    surface->setGeometry(RGroup->rect());
    for (int i = 0; i < kKindCount; ++i) {
        auto* radio = new QRadioButton(captions[i], surface);
        radio->installEventFilter(this);
        radio->setObjectName(QStringLiteral("RGroupItem%1").arg(i));
        const int column = i / 2, row = i % 2;
        radio->setGeometry(8 + column * columnWidth,
                           kGroupCaptionHeight + row * rowHeight + (rowHeight - 16) / 2, columnWidth, 16);
        items_->addButton(radio, i);
    }
    connect(items_, &QButtonGroup::idToggled, this, guarded([this] {
                if (itemIndex() >= 0)
                    FormActivate();
            }));
    // Tab enters the group on the checked item only, whoever checked it.
    connect(items_, &QButtonGroup::idToggled, this, [this] {
        for (QAbstractButton* radio : items_->buttons())
            radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    });
}

int TExtQueryDlg::itemIndex() const {
    return items_->checkedId();
}

void TExtQueryDlg::setItemIndex(int index) {
    if (QAbstractButton* button = items_->button(index))
        button->setChecked(true);
}

QRadioButton* TExtQueryDlg::item(int index) const {
    return static_cast<QRadioButton*>(items_->button(index));
}

void TExtQueryDlg::FormActivate() {
    Line5->setText(tr("解凍先："));
    describeQuestion();
    const int index = itemIndex();
    if (index < 0)
        return;
    Line5->setText(Line5->text() + kindFolder(index));
}

QString TExtQueryDlg::kindFolder(int index) {
    const std::string_view folder = KindFolders[static_cast<std::size_t>(index)];
    return QString::fromUtf8(folder.data(), static_cast<qsizetype>(folder.size()));
}

void TExtQueryDlg::describeQuestion() {
    // A screen reader does not read the lines above loose: the control that has
    // the focus when the dialog opens or the kind changes tells the whole
    // question, each kind with its own destination and place in the group.
    // A description is set only when it changes: a reader tells every change
    // it hears.
    const auto describe = [](QWidget* control, const QString& text) {
        if (control->accessibleDescription() != text)
            control->setAccessibleDescription(text);
    };
    const auto questionFor = [this](int index) {
        return tr("%1%2。解凍先：%3").arg(Line1->text(), Line2->text(), kindFolder(index));
    };
    // A reader says where a button stands in its group only when set to.
    for (int i = 0; i < kKindCount; ++i)
        describe(item(i), questionFor(i) + tr("（%2 個中 %1 番目）").arg(i + 1).arg(kKindCount));
    const QString question = itemIndex() < 0 ? QString() : questionFor(itemIndex());
    describe(Extract, question);
    describe(Cancel, question + tr("。このファイルは解凍せずに次へ進みます"));
}

int TExtQueryDlg::ask(const QString& line1, const QString& line2, PluginKind guess, PluginKind& chosen) {
    Line1->setText(line1);
    Line2->setText(line2);
    setItemIndex(static_cast<int>(guess));
    const int result = exec();
    chosen = static_cast<PluginKind>(itemIndex());
    return result;
}

void TExtQueryDlg::showEvent(QShowEvent* event) {
    if (!shownBefore_) {
        shownBefore_ = true;
        lastFocus_ = item(itemIndex());
    }
    if (lastFocus_)
        lastFocus_->setFocus();
    QDialog::showEvent(event);
    runGuarded([this] { FormActivate(); });
}

void TExtQueryDlg::hideEvent(QHideEvent* event) {
    lastFocus_ = focusWidget();
    QDialog::hideEvent(event);
}

void TExtQueryDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        runGuarded([this] { FormActivate(); });
}

bool TExtQueryDlg::eventFilter(QObject* watched, QEvent* event) {
    // The arrows step through the kinds in their order, round from the last
    // to the first, as in any group of such buttons; Qt moves only to a
    // button that lies that way, and stops at the edge of the two columns.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int index = items_->id(qobject_cast<QAbstractButton*>(watched));
    if (index < 0 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QDialog::eventFilter(watched, event);
    int step = 0;
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right)
        step = 1;
    else if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left)
        step = kKindCount - 1;
    if (step == 0)
        return QDialog::eventFilter(watched, event);
    QRadioButton* next = item((index + step) % kKindCount);
    next->setChecked(true);
    next->setFocus(step == 1 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TExtQueryDlg::keyPressEvent(QKeyEvent* event) {
    // Esc does nothing here, and Enter only presses a focused button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TExtQueryDlg::closeEvent(QCloseEvent* event) {
    event->accept();
    done(2);
}

} // namespace ostrilo
