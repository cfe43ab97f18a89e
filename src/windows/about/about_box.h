// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace ostrilo {

class Bevel;

// The program's icon, name and version; Enter closes it, Esc does not.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QPushButton* Button1;
    Bevel* Bevel1;
    QLabel* ProgramIcon;
    QLabel* ApName;
    QLabel* Version;
    QLabel* VersinNo;
    QLabel* Notice;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace ostrilo
