// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The preview window over an archive of 20,000 entries, beside its peer, the
// listing alone (the library's listing read into names and sizes, which every
// preview starts from):
//   listingAlone: the listing command and the listing reader;
//   previewFirstRows: the window created and shown, its first rows drawn
//     (the check, the listing, the kind of every entry, the first entry read);
//   readmeShown: a 1 MB Shift_JIS readme selected, read, detected, decoded
//     and put in the text pane.
// The goals: the first rows within 200 ms, the readme within 100 ms.
#include "base/time_zone.h"
#include "extraction/archive_preview.h"
#include "extraction/archiver_commands.h"
#include "extraction/archiver_library.h"
#include "extraction/listing_reader.h"
#include "windows/preview/entry_contents_pane.h"
#include "windows/preview/preview_dlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <zip.h>

namespace {

using namespace ostrilo;

constexpr int kEntries = 20000;
QString archive;
QString postPet;

void failMaking(const char* what) {
    std::fprintf(stderr, "making the archive: %s\n", what);
    std::exit(1);
}

// Snacks, rooms and their data files, the readme last.
void makeArchive(const QString& path) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        failMaking("cannot create");
    static std::vector<QByteArray> keep;
    const auto add = [&](const QByteArray& name, QByteArray data) {
        keep.push_back(std::move(data));
        zip_source_t* source =
            zip_source_buffer(zip, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        if (!source || zip_file_add(zip, name.constData(), source, ZIP_FL_ENC_UTF_8) < 0)
            failMaking("cannot add an entry");
    };
    for (int i = 0; i < kEntries - 1; ++i) {
        const QByteArray name = i % 10 == 0 ? QByteArray("snack-%1.pac") : QByteArray("data/part-%1.dat");
        add(QString::fromLatin1(name).arg(i).toUtf8(), QByteArray(64 + i % 512, char('a' + i % 26)));
    }
    QString readme;
    while (readme.size() < (1 << 19))
        readme += QStringLiteral("ねこまんまプラグインの説明です。おやつフォルダに入れてください。\r\n");
    add("readme.txt", QStringEncoder("Shift_JIS").encode(readme));
    if (zip_close(zip) != 0)
        failMaking("cannot write");
}

void listingAlone(benchmark::State& state) {
    const auto library = ArchiverLibrary::load();
    for (auto _ : state) {
        QByteArray text;
        library->unZipWhole(listCommand(archive), text);
        const ListingEntries entries =
            ReadListing(std::string_view(text.constData(), std::size_t(text.size())));
        if (entries.names.size() != std::size_t(kEntries))
            state.SkipWithError("not every entry listed");
    }
}
BENCHMARK(listingAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void previewFirstRows(benchmark::State& state) {
    for (auto _ : state) {
        TPreviewDlg dialog(archive, {postPet, {}, false}, nullptr, [] { return ArchiverLibrary::load(); });
        dialog.show();
        benchmark::DoNotOptimize(dialog.Entries->viewport()->grab());
        if (dialog.Entries->model()->rowCount() != kEntries)
            state.SkipWithError("not every entry shown");
    }
}
BENCHMARK(previewFirstRows)->Unit(benchmark::kMillisecond)->UseRealTime();

void readmeShown(benchmark::State& state) {
    TPreviewDlg dialog(archive, {postPet, {}, false}, nullptr, [] { return ArchiverLibrary::load(); });
    dialog.show();
    for (auto _ : state) {
        dialog.Entries->selectRow(0);
        QSignalSpy shown(dialog.Contents, &EntryContentsPane::entryShown);
        dialog.Entries->selectRow(kEntries - 1);
        if (!shown.wait(20000))
            state.SkipWithError("the readme was never read");
        benchmark::DoNotOptimize(dialog.Contents->Text->viewport()->grab());
        if (dialog.Contents->Text->document()->isEmpty())
            state.SkipWithError("no readme shown");
    }
}
BENCHMARK(readmeShown)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // As the program starts: one read of the zone file, not one per time.
    settleTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    archive = scratch.path() + "/many.zip";
    postPet = scratch.path() + "/PostPet";
    QDir().mkpath(postPet);
    makeArchive(archive);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
