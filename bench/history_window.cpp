// Opening the history window over a journal of 10,000 runs and 100,000
// files, from the window's creation to its first rows drawn.
#include "history/journal.h"
#include "windows/history/history_dlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using namespace ostrilo;

constexpr int kRuns = 10000;
constexpr int kFilesPerRun = 10;
QString folder;

// A journal of `runs` runs of `filesPerRun` snacks each, recorded as the
// extraction run records them, with the files really written.
void fillJournal(const QString& journalFolder, const QString& postPet, int runs, int filesPerRun) {
    QString why;
    const std::unique_ptr<Journal> journal = Journal::open(journalFolder, why);
    const QString snacks = postPet + QStringLiteral("/おやつ");
    if (!journal || !QDir().mkpath(snacks)) {
        std::fprintf(stderr, "no journal: %s\n", why.toUtf8().constData());
        std::exit(1);
    }
    for (int r = 0; r < runs; ++r) {
        qint64 run = 0;
        for (int f = 0; f < filesPerRun; ++f) {
            const QString name = QStringLiteral("snack-%1-%2.pac").arg(r).arg(f);
            PlannedWrite write;
            write.archive = QStringLiteral("/downloads/archive-%1.zip").arg(r);
            write.entry = name;
            write.kindFolder = QStringLiteral("おやつ");
            write.destination = snacks + QLatin1Char('/') + name;
            const qint64 written = journal->beginWrite(run, write);
            QFile file(write.destination);
            if (!file.open(QIODevice::WriteOnly) || file.write(name.toUtf8()) < 0)
                std::exit(1);
            file.close();
            journal->finishWrite(written);
        }
    }
}

// The window as the menu command opens it over the main window's journal,
// shown, with the rows of both lists drawn.
void openHistoryWindow(benchmark::State& state) {
    QString why;
    const std::unique_ptr<Journal> journal = Journal::open(folder, why);
    if (!journal) {
        state.SkipWithError("no journal");
        return;
    }
    for (auto _ : state) {
        THistoryDlg dialog(*journal);
        dialog.show();
        benchmark::DoNotOptimize(dialog.Runs->viewport()->grab());
        benchmark::DoNotOptimize(dialog.Files->viewport()->grab());
        if (dialog.Runs->model()->rowCount() == 0)
            state.SkipWithError("no rows shown");
    }
}
BENCHMARK(openHistoryWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same after opening the journal, as the first use in a new process.
void openJournalAndHistoryWindow(benchmark::State& state) {
    for (auto _ : state) {
        QString why;
        const std::unique_ptr<Journal> journal = Journal::open(folder, why);
        THistoryDlg dialog(*journal);
        dialog.show();
        benchmark::DoNotOptimize(dialog.Runs->viewport()->grab());
        benchmark::DoNotOptimize(dialog.Files->viewport()->grab());
    }
}
BENCHMARK(openJournalAndHistoryWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    folder = scratch.path() + "/journal";
    fillJournal(folder, scratch.path() + "/PostPet", kRuns, kFilesPerRun);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
