// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The installed window over a PostPet folder of 5,000 files and a journal of
// 10,000 runs: to its first rows drawn, and to every file's state read.
// "--fill DIR" only makes the folders and the journal under DIR (PostPet/
// and data/Halgarth/Ostrilo/), for `ostrilo --installed` to be timed beside
// `find` by installed_window.sh.
#include "history/journal.h"
#include "windows/installed/file_digests.h"
#include "windows/installed/installed_dlg.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {

using namespace ostrilo;

constexpr int kFiles = 5000;
constexpr int kRuns = 10000;
QString root;

[[noreturn]] void failFilling(const char* what) {
    std::fprintf(stderr, "filling: %s\n", what);
    std::exit(1);
}

QString journalFolder(const QString& base) {
    return base + "/data/Halgarth/Ostrilo";
}

// The file's folder and name: most are snacks, a tenth rooms, a tenth guests.
QString pathOf(const QString& base, int file) {
    const char* folder = file % 10 == 0   ? "プラグインフォルダ"
                         : file % 10 == 1 ? "エキストラゲスト"
                                          : "おやつ";
    const char* extension = file % 10 == 1 ? "pxr" : "pac";
    return base + "/PostPet/" + QString::fromUtf8(folder) +
           QStringLiteral("/file-%1.%2").arg(file).arg(extension);
}

// Every run writes one file, each file twice in turn; a tenth of the files
// were changed since. Rows go in by SQL, in one transaction: 10,000
// transactions each waiting for the disk would take long.
void fill(const QString& base) {
    for (const char* folder : {"おやつ", "プラグインフォルダ", "エキストラゲスト"})
        if (!QDir().mkpath(base + "/PostPet/" + QString::fromUtf8(folder)))
            failFilling("no PostPet folder");
    std::vector<QByteArray> digests;
    for (int file = 0; file < kFiles; ++file) {
        const QByteArray bytes = QByteArray("bytes of file ") + QByteArray::number(file);
        QFile out(pathOf(base, file));
        if (!out.open(QIODevice::WriteOnly) || out.write(file % 10 == 9 ? bytes + " changed" : bytes) < 0)
            failFilling("cannot write a file");
        digests.push_back(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }
    {
        QString why;
        if (!Journal::open(journalFolder(base), why))
            failFilling(why.toUtf8().constData());
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(journalFolder(base) + "/journal.sqlite").constData(), &db) !=
        SQLITE_OK)
        failFilling("cannot open the database");
    const auto execute = [db](const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            failFilling(sqlite3_errmsg(db));
    };
    execute("BEGIN");
    sqlite3_stmt* run = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO runs(started) VALUES (?)", -1, &run, nullptr);
    sqlite3_prepare_v2(
        db,
        "INSERT INTO writes(run, archive, entry, kind_folder, destination, store_copy, replaced, "
        "before, after, state) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, 1)",
        -1, &write, nullptr);
    const QByteArray older(64, '0');
    for (int r = 0; r < kRuns; ++r) {
        sqlite3_bind_int64(run, 1, 1700000000000LL + r * 60000LL);
        if (sqlite3_step(run) != SQLITE_DONE)
            failFilling(sqlite3_errmsg(db));
        sqlite3_reset(run);
        const int file = r % kFiles;
        const bool second = r >= kFiles;
        const QByteArray archive = "/downloads/archive-" + QByteArray::number(r) + ".zip";
        const QByteArray destination = pathOf(base, file).toUtf8();
        const QByteArray name = destination.mid(destination.lastIndexOf('/') + 1);
        const QByteArray folder = pathOf(base, file).section(QLatin1Char('/'), -2, -2).toUtf8();
        sqlite3_bind_int64(write, 1, sqlite3_last_insert_rowid(db));
        sqlite3_bind_blob(write, 2, archive.constData(), int(archive.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(write, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(write, 4, folder.constData(), int(folder.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(write, 5, destination.constData(), int(destination.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(write, 6, second);
        if (second)
            sqlite3_bind_text(write, 7, older.constData(), int(older.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(write, 7);
        const QByteArray& after = second ? digests[std::size_t(file)] : older;
        sqlite3_bind_text(write, 8, after.constData(), int(after.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(write) != SQLITE_DONE)
            failFilling(sqlite3_errmsg(db));
        sqlite3_reset(write);
    }
    sqlite3_finalize(run);
    sqlite3_finalize(write);
    execute("COMMIT");
    sqlite3_close(db);
}

std::unique_ptr<Journal> openJournal(benchmark::State& state) {
    QString why;
    std::unique_ptr<Journal> journal = Journal::open(journalFolder(root), why);
    if (!journal)
        state.SkipWithError("no journal");
    return journal;
}

// The window as the menu command opens it, shown, with its first rows drawn;
// the states that need the files' bytes are still being read.
void firstRows(benchmark::State& state) {
    const std::unique_ptr<Journal> journal = openJournal(state);
    if (!journal)
        return;
    for (auto _ : state) {
        TInstalledDlg dialog({root + "/PostPet", {}}, journal.get());
        dialog.show();
        benchmark::DoNotOptimize(dialog.Files->viewport()->grab());
        if (dialog.Files->model()->rowCount() != kFiles)
            state.SkipWithError("not every file listed");
    }
}
BENCHMARK(firstRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// To every file's state told, the window answering meanwhile.
void everyState(benchmark::State& state) {
    const std::unique_ptr<Journal> journal = openJournal(state);
    if (!journal)
        return;
    for (auto _ : state) {
        TInstalledDlg dialog({root + "/PostPet", {}}, journal.get());
        dialog.show();
        auto* digests = dialog.findChild<FileDigests*>();
        while (!digests->done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        benchmark::DoNotOptimize(dialog.Files->viewport()->grab());
    }
}
BENCHMARK(everyState)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--fill") == 0) {
        QCoreApplication app(argc, argv);
        fill(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    root = scratch.path();
    fill(root);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
