// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/start/graphical_display.h"

#include "windows/start/program_language.h"

#include <QByteArrayList>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ostrilo {
namespace {

QtMessageHandler qtHandler = nullptr;
// Said from inside Qt's making of the application object, before the
// program's language is installed: put into words beforehand.
QByteArray displayNotOpened;

void printLine(const QString& text) {
    std::fputs(("ostrilo: " + text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

// The value of Qt's own option `name` (-platform, -display), which Qt also
// takes with two dashes.
QByteArray qtOption(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        const char* option = argv[i][0] == '-' && argv[i][1] == '-' ? argv[i] + 1 : argv[i];
        if (std::strcmp(option, name) == 0)
            return argv[i + 1];
    }
    return {};
}

// Only X11 is certain to need a display named in the environment: Qt picks
// it when asked for nothing, and every other platform finds its own way.
bool asksForX11Only(int argc, char** argv) {
    QByteArray platforms = qtOption(argc, argv, "-platform");
    if (platforms.isEmpty())
        platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        return true;
    for (const QByteArray& platform : platforms.split(';'))
        if (platform.split(':').front() != "xcb")
            return false;
    return true;
}

// Qt's last word when no platform could be started is a fatal message,
// which aborts; it has said what failed by then.
void endWithoutPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && QGuiApplication::platformName().isEmpty()) {
        std::fputs(displayNotOpened.constData(), stderr);
        std::_Exit(1);
    }
    qtHandler(type, context, message);
}

} // namespace

bool graphicalDisplayNamed(int argc, char** argv) {
    return !asksForX11Only(argc, argv) || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qtOption(argc, argv, "-display").isEmpty();
}

bool expectGraphicalDisplay(int argc, char** argv) {
    if (!graphicalDisplayNamed(argc, argv)) {
        printLine(sessionText(
            "GraphicalDisplay",
            QT_TRANSLATE_NOOP("GraphicalDisplay",
                              "画面が必要です。DISPLAY にも WAYLAND_DISPLAY にも指定がありません")));
        return false;
    }
    displayNotOpened =
        QByteArray("ostrilo: ") +
        sessionText("GraphicalDisplay",
                    QT_TRANSLATE_NOOP("GraphicalDisplay", "画面が必要です。指定された画面を開けませんでした"))
            .toLocal8Bit() +
        '\n';
    qtHandler = qInstallMessageHandler(endWithoutPlatform);
    return true;
}

} // namespace ostrilo
