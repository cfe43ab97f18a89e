// ostrilo-unzip: runs one command of the archiver library, loaded exactly as
// the program loads it, and prints what the library answers.
#include "base/time_zone.h"
#include "extraction/archiver_library.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    ostrilo::settleTimeZone();
    QCoreApplication app(argc, argv);
    const bool check = argc == 3 && qstrcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: ostrilo-unzip 'COMMAND'\n       ostrilo-unzip --check ARCHIVE\n"
                             "COMMAND: -l \"ARCHIVE\" | -x -j \"ARCHIVE\" \"DESTINATION/\" NAME\n");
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
    const int result = library->unZipWhole(QByteArray(argv[1]), output);
    std::fwrite(output.constData(), 1, static_cast<size_t>(output.size()), stdout);
    return result;
}
