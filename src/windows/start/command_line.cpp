#include "windows/start/command_line.h"

#include "base/name_text.h"
#include "windows/widgets/program_version.h"

#include <QDir>

namespace ostrilo {

CommandLine readCommandLine(const QByteArrayList& arguments, const QString& startFolder) {
    CommandLine line;
    bool optionsEnded = false;
    for (const QByteArray& argument : arguments) {
        if (!optionsEnded && argument.startsWith('-') && argument.size() > 1) {
            if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "--help" || argument == "-h") {
                return {CommandLine::Request::ShowHelp, {}, {}};
            } else if (argument == "--version") {
                return {CommandLine::Request::ShowVersion, {}, {}};
            } else if (line.request != CommandLine::Request::Refuse) {
                line.request = CommandLine::Request::Refuse;
                line.refusedOption = textFromBytes(argument);
            }
            continue;
        }
        line.archives.append(QDir(startFolder).absoluteFilePath(textFromBytes(argument)));
    }
    if (line.request == CommandLine::Request::Refuse)
        line.archives.clear();
    return line;
}

QString versionText() {
    return QStringLiteral("Ostrilo ") + kProgramVersion;
}

QString usageText() {
    return QStringLiteral("Usage: ostrilo [ARCHIVE...]\n"
                          "       ostrilo --version | --help\n"
                          "\n"
                          "Opens the Ostrilo window. Archives named here are checked, listed and\n"
                          "extracted in one run once the window is open, as if chosen in its list.\n"
                          "\n"
                          "  --version  print the version and exit\n"
                          "  --help     print this usage and exit\n");
}

} // namespace ostrilo
