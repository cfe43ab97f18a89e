#pragma once

#include <QByteArrayList>
#include <QStringList>

namespace ostrilo {

// What the program was asked for on its command line.
struct CommandLine {
    enum class Request { OpenWindow, ShowVersion, ShowHelp, Refuse };
    Request request = Request::OpenWindow;
    // Archives to extract once the window is open: absolute, in the order given.
    QStringList archives;
    // The option that was not understood, for Refuse.
    QString refusedOption;
};

// Reads the arguments that follow the program's name. Relative archive paths
// are taken from `startFolder`, the folder the program was started in: the
// main window moves the current directory before the run begins. "--help"
// and "--version" win over anything else; "--" ends the options.
CommandLine readCommandLine(const QByteArrayList& arguments, const QString& startFolder);

// "Ostrilo 1.12"
QString versionText();
// A short usage, for --help and after a refused option.
QString usageText();

} // namespace ostrilo
