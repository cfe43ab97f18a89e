// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extraction/extraction_run.h"

#include <QDialog>
#include <QPointer>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ostrilo {

// Asks whether an entry's guessed kind is right before it is extracted, and
// shows where the checked kind goes.
class TExtQueryDlg : public QDialog, public KindQuestion {
    Q_OBJECT
public:
    explicit TExtQueryDlg(QWidget* parent = nullptr);

    QLabel* Line1;
    QLabel* Line2;
    QLabel* Line3;
    QLabel* Line4;
    QLabel* Line5;
    QGroupBox* RGroup;
    QPushButton* Extract;
    QPushButton* Cancel;

    // The checked item of RGroup, -1 while none is.
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const;

    void FormActivate();

    int ask(const QString& line1, const QString& line2, PluginKind guess, PluginKind& chosen) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildRadioGroup();
    void describeQuestion();
    static QString kindFolder(int index);

    QButtonGroup* items_;
    bool shownBefore_ = false;
    // The control that had the focus when the dialog last closed gets it again.
    QPointer<QWidget> lastFocus_;
};

} // namespace ostrilo
