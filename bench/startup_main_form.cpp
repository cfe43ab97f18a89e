// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Starts the program's main window exactly as the program does, and quits as
// soon as it has been shown.
#include "windows/main/main_form.h"
#include "windows/start/startup.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ostrilo::prepareApplication();
    ostrilo::TMainForm form;
    form.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return QApplication::exec();
}
