// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayList>
#include <QStringList>
#include <optional>

namespace ostrilo {

// What the program was asked for on its command line.
struct CommandLine {
    enum class Request {
        OpenWindow,
        ShowVersion,
        ShowHelp,
        ShowHistory,
        Undo,
        Preview,
        FindPostPet,
        Refuse,
        ShowInstalled,
        Remove
    };
    Request request = Request::OpenWindow;
    // Archives to extract once the window is open: absolute, in the order given.
    QStringList archives;
    // The run to take back, for Undo.
    qint64 undoRun = 0;
    // For Preview: the archive (absolute), and the entry to print, by its
    // listed name; no entry for the list of all.
    QString previewArchive;
    std::optional<QString> previewEntry;
    // For Remove: the files to remove (absolute), and whether files changed
    // since their run or not Ostrilo's go too ("--force").
    QStringList removeFiles;
    bool removeAnyway = false;
    // What was wrong with the arguments, for Refuse: one line without its end.
    QString refusal;
    // Asked for something answered on the terminal, refused or not: Qt's own
    // options have no meaning then, and no display is needed.
    bool windowless = false;
};

// Reads the arguments that follow the program's name. Relative archive paths
// are taken from `startFolder`, the folder the program was started in: the
// main window moves the current directory before the run begins. "--help"
// and "--version" win over anything else; "--history", "--undo N" and
// "--preview ARCHIVE [ENTRY]", "--installed" and "--remove [--force] FILE..."
// stand alone; "--" ends the options.
CommandLine readCommandLine(const QByteArrayList& arguments, const QString& startFolder);

// "Ostrilo 1.12"
QString versionText();
// A short usage, for --help and after a refused option.
QString usageText();

} // namespace ostrilo
