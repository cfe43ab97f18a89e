// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/start/startup.h"

#include "base/exception.h"
#include "base/paths.h"
#include "extraction/archive_preview_scratch.h"
#include "extraction/extracted_entry.h"
#include "windows/boxes/event_guard.h"
#include "windows/boxes/message_boxes.h"
#include "windows/main/main_form.h"
#include "windows/start/command_line.h"
#include "windows/start/find_postpet_command.h"
#include "windows/start/graphical_display.h"
#include "windows/start/installed_commands.h"
#include "windows/start/journal_commands.h"
#include "windows/start/preview_commands.h"
#include "windows/start/program_language.h"
#include "windows/widgets/modal_in_reach.h"
#include "windows/widgets/program_icon.h"
#include "windows/widgets/reader_roles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>

namespace ostrilo {
namespace {

QByteArrayList argumentsAfterName(int argc, char** argv) {
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    return arguments;
}

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// The requests answered on the terminal; the history, the undo and the
// preview read the journal, which wants an application object but no display.
int answerOnTerminal(int argc, char** argv, CommandLine line) {
    // Every answer speaks the language the window would.
    const std::unique_ptr<QCoreApplication> app =
        QCoreApplication::instance() ? nullptr : std::make_unique<QCoreApplication>(argc, argv);
    if (app) {
        settleProgramLanguage();
        // The arguments were first read before there was a language.
        line = readCommandLine(argumentsAfterName(argc, argv), currentFolder());
    }
    switch (line.request) {
    case CommandLine::Request::ShowVersion:
        print(stdout, versionText() + QLatin1Char('\n'));
        return 0;
    case CommandLine::Request::ShowHelp:
        print(stdout, usageText());
        return 0;
    case CommandLine::Request::ShowHistory:
    case CommandLine::Request::Undo:
    case CommandLine::Request::Preview:
        QCoreApplication::setApplicationName(kAppTitle);
        if (line.request == CommandLine::Request::Preview)
            return line.previewEntry
                       ? printPreviewEntry(line.previewArchive, *line.previewEntry, stdout, stderr)
                       : printPreview(line.previewArchive, stdout, stderr);
        return line.request == CommandLine::Request::Undo ? printUndo(line.undoRun, stdout, stderr)
                                                          : printHistory(stdout, stderr);
    case CommandLine::Request::ShowInstalled:
        QCoreApplication::setApplicationName(kAppTitle);
        return printInstalled(stdout, stderr);
    case CommandLine::Request::Remove:
        QCoreApplication::setApplicationName(kAppTitle);
        return printRemoval(line.removeFiles, line.removeAnyway, stdout, stderr);
    case CommandLine::Request::FindPostPet:
        return printFoundPostPet(winePlacesFromEnvironment(), stdout, stderr);
    case CommandLine::Request::Refuse:
        print(stderr, QStringLiteral("ostrilo: %1\n").arg(line.refusal) + usageText());
        return 2;
    case CommandLine::Request::OpenWindow:
        break;
    }
    return 0;
}

} // namespace

int runMainWindow(const MainWindowFactory& createMainWindow) {
    try {
        const std::unique_ptr<QWidget> window = createMainWindow();
        window->show();
        QApplication::exec();
    } catch (const Exception& failure) {
        ShowFailure(failure);
    } catch (const std::exception& failure) {
        ShowFailure(Exception(QString::fromLocal8Bit(failure.what())));
    }
    return 0;
}

void prepareApplication() {
    QApplication::setApplicationName(kAppTitle);
    // Lets the desktop match the window to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(OSTRILO_APP_ID));
    QApplication::setWindowIcon(programIcon());
    keepModalWindowsInReach();
    installReaderInterfaces();
}

std::unique_ptr<QWidget> openMainForm(const QStringList& archives) {
    // What previews of killed copies left in the cache goes, without holding
    // the start up.
    QThreadPool::globalInstance()->start([] { removeStalePreviewFolders(previewCacheFolder()); });
    auto form = std::make_unique<TMainForm>();
    if (!archives.isEmpty())
        QTimer::singleShot(0, form.get(),
                           guarded([window = form.get(), archives] { window->ExtractFiles(archives); }));
    return form;
}

int runApplication(int argc, char** argv) {
    // Qt's own options (-platform and the like) are only known once the
    // application object has taken them out, but it needs a display.
    const CommandLine early = readCommandLine(argumentsAfterName(argc, argv), currentFolder());
    if (early.windowless)
        return answerOnTerminal(argc, argv, early);
    // Arguments that are wrong whatever the display are named before a
    // missing display: the user can mend them first.
    if (early.request == CommandLine::Request::Refuse && !graphicalDisplayNamed(argc, argv))
        return answerOnTerminal(argc, argv, early);

    if (!expectGraphicalDisplay(argc, argv))
        return 1;
    QApplication app(argc, argv);
    settleProgramLanguage();
    prepareApplication();
    const CommandLine line = readCommandLine(argumentsAfterName(argc, argv), currentFolder());
    if (line.request == CommandLine::Request::Refuse || line.windowless)
        return answerOnTerminal(argc, argv, line);
    return runMainWindow([archives = line.archives] { return openMainForm(archives); });
}

} // namespace ostrilo
