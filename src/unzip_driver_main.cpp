// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// ostrilo-unzip: runs one command of the archiver library, loaded exactly as
// the program loads it, and prints what the library answers.
#include "base/time_zone.h"
#include "extraction/archiver_library.h"

#include <QCoreApplication>
#include <cstdio>
#include <optional>

namespace {

// The command text: one argument is the whole text, as the program passes
// it; several are its words, each quoted, so that `-l small.zip` and
// `-l "my file.zip"` work as a shell user types them. A word holding a
// double quote cannot be passed in the library's language.
std::optional<QByteArray> commandText(int argc, char** argv) {
    if (argc == 2)
        return QByteArray(argv[1]);
    QByteArray text;
    for (int i = 1; i < argc; ++i) {
        const QByteArray word(argv[i]);
        if (word.contains('"'))
            return std::nullopt;
        text += (i > 1 ? " \"" : "\"") + word + '"';
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    ostrilo::settleTimeZone();
    QCoreApplication app(argc, argv);
    const bool check = argc == 3 && qstrcmp(argv[1], "--check") == 0;
    const std::optional<QByteArray> command = check || argc < 2 ? std::nullopt : commandText(argc, argv);
    if (!check && !command) {
        std::fprintf(stderr, "usage: ostrilo-unzip COMMAND...\n       ostrilo-unzip --check ARCHIVE\n"
                             "COMMAND: -l ARCHIVE | -n ARCHIVE NAME | -x -j ARCHIVE DESTINATION/ NAME\n"
                             "(the words one by one, or the whole command as one argument;\n"
                             " no word may hold a double quote)\n");
        return 2;
    }
    const auto library = ostrilo::ArchiverLibrary::load();
    if (!library) {
        std::fprintf(stderr, "ostrilo-unzip: %s cannot be loaded\n",
                     qPrintable(ostrilo::ArchiverLibrary::fileName()));
        return 127;
    }
    if (library->isRunning()) {
        std::fprintf(stderr, "ostrilo-unzip: the library is busy\n");
        return 126;
    }
    if (check) {
        const bool accepted = library->checkArchive(QByteArray(argv[2]));
        std::printf("%s\n", accepted ? "accepted" : "not accepted");
        return accepted ? 0 : 1;
    }
    QByteArray output;
    const int result = library->unZipWhole(*command, output);
    std::fwrite(output.constData(), 1, static_cast<size_t>(output.size()), stdout);
    return result;
}
