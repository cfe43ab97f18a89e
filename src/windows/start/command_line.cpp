// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/start/command_line.h"

#include "base/name_text.h"
#include "windows/widgets/program_version.h"

#include <QDir>

namespace ostrilo {
namespace {

using Request = CommandLine::Request;

// A run number as --history prints it: decimal digits, above zero.
qint64 runNumber(const QByteArray& text) {
    if (text.isEmpty() || text.size() > 18)
        return 0;
    for (const char c : text)
        if (c < '0' || c > '9')
            return 0;
    return text.toLongLong();
}

CommandLine answered(Request request) {
    CommandLine line;
    line.request = request;
    line.windowless = true;
    return line;
}

CommandLine refused(const QString& why, bool windowless) {
    CommandLine line;
    line.request = Request::Refuse;
    line.refusal = why;
    line.windowless = windowless;
    return line;
}

} // namespace

CommandLine readCommandLine(const QByteArrayList& arguments, const QString& startFolder) {
    CommandLine line;
    QString firstRefusal;
    // The journal commands, as given: each may appear once and alone.
    QStringList journalCommands;
    bool optionsEnded = false;
    // The arguments that are no options, as given.
    QByteArrayList given;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        if (!optionsEnded && argument.startsWith('-') && argument.size() > 1) {
            if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "--help" || argument == "-h") {
                return answered(Request::ShowHelp);
            } else if (argument == "--version") {
                return answered(Request::ShowVersion);
            } else if (argument == "--history") {
                journalCommands.append(QStringLiteral("--history"));
                line.request = Request::ShowHistory;
            } else if (argument == "--preview") {
                journalCommands.append(QStringLiteral("--preview"));
                line.request = Request::Preview;
            } else if (argument == "--undo" || argument.startsWith("--undo=")) {
                // "--undo N" or "--undo=N".
                QByteArray number = argument.mid(argument.indexOf('=') + 1);
                if (argument == "--undo")
                    number = i + 1 < arguments.size() ? arguments[++i] : QByteArray();
                journalCommands.append(QStringLiteral("--undo"));
                line.request = Request::Undo;
                line.undoRun = runNumber(number);
                if (line.undoRun == 0 && firstRefusal.isEmpty())
                    firstRefusal = QStringLiteral("--undo needs a run number, as --history prints it");
            } else if (firstRefusal.isEmpty()) {
                firstRefusal = QStringLiteral("unknown option '%1'").arg(textFromBytes(argument));
            }
            continue;
        }
        line.archives.append(QDir(startFolder).absoluteFilePath(textFromBytes(argument)));
        given.append(argument);
    }
    const bool windowless = !journalCommands.isEmpty();
    if (!firstRefusal.isEmpty())
        return refused(firstRefusal, windowless);
    if (journalCommands.size() > 1)
        return refused(journalCommands.join(QStringLiteral(" and ")) + QStringLiteral(" cannot be combined"),
                       true);
    if (line.request == Request::Preview) {
        if (given.isEmpty() || given.size() > 2)
            return refused(QStringLiteral("--preview takes one archive and at most one entry name"), true);
        line.previewArchive = line.archives.front();
        // An entry is named as the listing names it, not as a path.
        if (given.size() == 2)
            line.previewEntry = textFromBytes(given[1]);
        line.archives.clear();
    } else if (windowless && !line.archives.isEmpty()) {
        return refused(journalCommands.front() + QStringLiteral(" takes no archives"), true);
    }
    line.windowless = windowless;
    return line;
}

QString versionText() {
    return QStringLiteral("Ostrilo ") + kProgramVersion;
}

QString usageText() {
    return QStringLiteral("Usage: ostrilo [ARCHIVE...]\n"
                          "       ostrilo --history | --undo N\n"
                          "       ostrilo --preview ARCHIVE [ENTRY]\n"
                          "       ostrilo --version | --help\n"
                          "\n"
                          "Opens the Ostrilo window. Archives named here are checked, listed and\n"
                          "extracted in one run once the window is open, as if chosen in its list.\n"
                          "Every run is kept in a history, so that what it wrote can be taken back.\n"
                          "\n"
                          "  --history  print the history, newest run first: the run's number, its\n"
                          "             time and archives, then each file it wrote, and exit\n"
                          "  --undo N   take run N back: files it replaced get their old contents,\n"
                          "             files it created are removed; exits with 0 only when every\n"
                          "             file of the run is taken back\n"
                          "  --preview ARCHIVE\n"
                          "             print each entry of the archive: its name, its kind and folder\n"
                          "             (- for no plug-in), and what extracting it would do there:\n"
                          "             new, same or replaces, with the run that wrote the file there;\n"
                          "             exits with 0 only when the archive would be accepted\n"
                          "  --preview ARCHIVE ENTRY\n"
                          "             print that text entry of the archive, decoded to UTF-8\n"
                          "  --version  print the version and exit\n"
                          "  --help     print this usage and exit\n");
}

} // namespace ostrilo
