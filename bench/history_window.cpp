// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Opening the history window over a journal of 10,000 runs and 100,000
// files, from the window's creation to its first rows drawn; reaching the
// oldest run with Ctrl+End; counting the runs before a day.
#include "history/journal.h"
#include "windows/history/history_dlg.h"
#include "windows/history/runs_before.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

using namespace ostrilo;

constexpr int kRuns = 10000;
constexpr int kFilesPerRun = 10;
QString folder;

constexpr int kRecordedRuns = 10;

void failFilling(const char* what) {
    std::fprintf(stderr, "filling the journal: %s\n", what);
    std::exit(1);
}

// Runs recorded as the extraction run records them, with the files really
// written: `filesPerRun` snacks each.
void recordRuns(Journal& journal, const QString& postPet, int runs, int filesPerRun) {
    const QString snacks = postPet + QStringLiteral("/おやつ");
    if (!QDir().mkpath(snacks))
        failFilling("no PostPet folder");
    for (int r = 0; r < runs; ++r) {
        qint64 run = 0;
        for (int f = 0; f < filesPerRun; ++f) {
            PlannedWrite write;
            write.archive = QStringLiteral("/downloads/archive-%1.zip").arg(r);
            write.entry = QStringLiteral("snack-%1.pac").arg(f);
            write.kindFolder = QStringLiteral("おやつ");
            write.destination = snacks + QLatin1Char('/') + write.entry;
            const qint64 written = journal.beginWrite(run, write);
            QFile file(write.destination);
            if (!file.open(QIODevice::WriteOnly) || file.write(write.destination.toUtf8()) < 0)
                failFilling("cannot write a snack");
            file.close();
            journal.finishWrite(written);
        }
    }
}

void execute(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        failFilling(sqlite3_errmsg(db));
}

// Each transaction of the journal waits for the disk, and 100,000 of them
// take the better part of an hour here: a few runs are recorded for real
// and their rows copied, in one transaction, until the journal holds
// `runs` runs. The copies keep the recorded files' records as they are.
void fillJournal(const QString& journalFolder, const QString& postPet, int runs, int filesPerRun) {
    {
        QString why;
        const std::unique_ptr<Journal> journal = Journal::open(journalFolder, why);
        if (!journal)
            failFilling(why.toUtf8().constData());
        recordRuns(*journal, postPet, kRecordedRuns, filesPerRun);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(journalFolder + "/journal.sqlite").constData(), &db) != SQLITE_OK)
        failFilling("cannot open the database");
    execute(db, "BEGIN");
    for (int copy = kRecordedRuns; copy < runs; copy += kRecordedRuns) {
        const QByteArray sql =
            QStringLiteral("INSERT INTO runs(started) SELECT started FROM runs ORDER BY number LIMIT %1;"
                           "INSERT INTO writes(run, archive, entry, kind_folder, destination, store_copy, "
                           "replaced, before, after, state) "
                           "SELECT run + %2, archive, entry, kind_folder, destination, store_copy, "
                           "replaced, before, after, state FROM writes WHERE run <= %1 ORDER BY id;")
                .arg(kRecordedRuns)
                .arg(copy)
                .toUtf8();
        execute(db, sql.constData());
    }
    execute(db, "COMMIT");
    sqlite3_close(db);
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

// Ctrl+End in the open window's list of runs, to the oldest run selected and
// its files shown.
void reachOldestRun(benchmark::State& state) {
    QString why;
    const std::unique_ptr<Journal> journal = Journal::open(folder, why);
    if (!journal) {
        state.SkipWithError("no journal");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        THistoryDlg dialog(*journal);
        dialog.show();
        state.ResumeTiming();
        QTest::keyClick(dialog.Runs, Qt::Key_End, Qt::ControlModifier);
        benchmark::DoNotOptimize(dialog.Runs->viewport()->grab());
        if (dialog.Runs->currentIndex().row() != kRuns - 1)
            state.SkipWithError("the oldest run was not reached");
    }
}
BENCHMARK(reachOldestRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counting the runs before a day, for the question before they are forgotten.
void countRunsBeforeADay(benchmark::State& state) {
    QString why;
    const std::unique_ptr<Journal> journal = Journal::open(folder, why);
    if (!journal) {
        state.SkipWithError("no journal");
        return;
    }
    const QDateTime tomorrow = QDate::currentDate().addDays(1).startOfDay();
    for (auto _ : state)
        if (countRunsBefore(*journal, tomorrow) != kRuns)
            state.SkipWithError("not every run counted");
}
BENCHMARK(countRunsBeforeADay)->Unit(benchmark::kMillisecond)->UseRealTime();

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
