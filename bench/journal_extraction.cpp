// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the install journal adds to one extraction: the same run of one
// archive with one 100 KB entry, with and without a journal, once over a
// file that stands there (its old bytes kept by a hard link) and once where
// none does. The journal's folder is on the same file system as the PostPet
// folder, as ~/.local/share and the user's folders usually are.
#include "extraction/archiver_library.h"
#include "extraction/extraction_run.h"
#include "history/journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

using namespace ostrilo;

constexpr int kEntrySize = 100 * 1000;

class ConfirmingUi : public RunUi {
public:
    void showError(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void showInfo(const QString&) override {}
    std::unique_ptr<KindQuestion> createQuestion() override {
        struct Confirm : KindQuestion {
            int ask(const QString&, const QString&, PluginKind, PluginKind& chosen) override {
                chosen = PluginKind::Snack;
                return 1;
            }
        };
        return std::make_unique<Confirm>();
    }
};

void writeArchive(const QString& path, const QByteArray& data) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    zip_source_t* source =
        archive ? zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0) : nullptr;
    if (!source || zip_file_add(archive, "dog.pac", source, 0) < 0 || zip_close(archive) != 0)
        std::abort();
}

// Bytes this process handed to write() so far.
qint64 bytesWritten() {
    std::ifstream io("/proc/self/io");
    std::string key;
    qint64 value = 0;
    while (io >> key >> value)
        if (key == "wchar:")
            return value;
    return 0;
}

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

// range(0): 1 with a journal; range(1): 1 when a file stands there.
void extractOneEntry(benchmark::State& state) {
    const bool withJournal = state.range(0) != 0;
    const bool replacing = state.range(1) != 0;
    QTemporaryDir scratch(QDir::tempPath() + "/bench_journal_XXXXXX");
    const QString archive = scratch.path() + "/a.zip";
    QByteArray data(kEntrySize, 'p');
    for (int i = 0; i < kEntrySize; i += 7)
        data[i] = char('a' + i % 23);
    writeArchive(archive, data);
    RunInputs inputs;
    inputs.postPetFolder = scratch.path() + "/PostPet";
    QDir().mkpath(inputs.postPetFolder + QStringLiteral("/おやつ"));
    const QString destination = inputs.postPetFolder + QStringLiteral("/おやつ/dog.pac");
    std::unique_ptr<Journal> journal;
    if (withJournal) {
        QString why;
        journal = Journal::open(scratch.path() + "/journal", why);
        if (!journal)
            std::abort();
        inputs.journal = journal.get();
    }
    const ArchiverLoader loader = [] { return ArchiverLibrary::load(); };
    ConfirmingUi ui;
    qint64 written = 0;
    qint64 keptByLink = 0;
    qint64 n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Old bytes of their own each time, so that each keep is a new one.
        if (replacing)
            writeFile(destination, "old snack " + QByteArray::number(n));
        else
            QFile::remove(destination);
        const ino_t old = inodeOf(destination);
        const qint64 before = bytesWritten();
        state.ResumeTiming();
        runExtractionOfFiles({archive}, inputs, ui, loader);
        state.PauseTiming();
        written += bytesWritten() - before;
        if (withJournal && replacing) {
            const QStringList kept = QDir(scratch.path() + "/journal/kept").entryList(QDir::Files);
            for (const QString& name : kept)
                if (inodeOf(scratch.path() + "/journal/kept/" + name) == old)
                    ++keptByLink;
        }
        ++n;
        state.ResumeTiming();
    }
    state.counters["written_per_entry"] = double(written) / double(n);
    if (withJournal && replacing)
        state.counters["kept_by_link"] = double(keptByLink) / double(n);
}

// The floor under every step that must reach the disk before the next: one
// small write and fsync in the same folder.
void syncOneWrite(benchmark::State& state) {
    QTemporaryDir scratch(QDir::tempPath() + "/bench_journal_XXXXXX");
    const QByteArray path = QFile::encodeName(scratch.path() + "/f");
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0600);
    const QByteArray page(4096, 'x');
    for (auto _ : state)
        if (::pwrite(fd, page.constData(), size_t(page.size()), 0) != page.size() || ::fsync(fd) != 0)
            state.SkipWithError("fsync failed");
    ::close(fd);
}

} // namespace

BENCHMARK(syncOneWrite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(extractOneEntry)
    ->ArgNames({"journal", "replacing"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
