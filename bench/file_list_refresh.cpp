// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// One refresh of the file list over a folder of 50,000 files, as when a file
// arrives in the shown download folder, against `ls -1` on the same folder in
// the same run.
#include "windows/main/file_list_box.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr int kFiles = 50000;
QString folder;

void touch(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
}

// A shown list with a few files selected across the folder, as a user has it.
void refreshAfterArrival(benchmark::State& state) {
    ostrilo::FileListBox box;
    box.resize(217, 209);
    box.pointAt(folder);
    box.show();
    for (int row = 0; row < kFiles; row += 5000)
        box.setItemSelected(row, true);
    const QString arrival = folder + "/arrival.zip";
    for (auto _ : state) {
        // Every refresh finds the list changed: one file came, or went again.
        if (QFile::exists(arrival))
            QFile::remove(arrival);
        else
            touch(arrival);
        box.refresh();
    }
    QFile::remove(arrival);
    if (box.selectedCount() != kFiles / 5000)
        state.SkipWithError("the selection was not kept");
}
BENCHMARK(refreshAfterArrival)->Unit(benchmark::kMillisecond)->UseRealTime();

// A notification that changed no name (a file's times, say): read and compare.
void refreshUnchanged(benchmark::State& state) {
    ostrilo::FileListBox box;
    box.pointAt(folder);
    box.show();
    for (auto _ : state)
        box.refresh();
}
BENCHMARK(refreshUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

void lsOne(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(folder);
    char ls[] = "ls";
    char one[] = "-1";
    char* argv[] = {ls, one, const_cast<char*>(path.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The CPU column counts this process only; ls's own time is kept apart.
    double childSeconds = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        rusage usage{};
        if (posix_spawnp(&pid, "ls", &actions, nullptr, argv, environ) != 0 ||
            wait4(pid, &status, 0, &usage) < 0 || status != 0)
            state.SkipWithError("ls -1 failed");
        childSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    posix_spawn_file_actions_destroy(&actions);
    state.counters["ls_cpu_ms"] = benchmark::Counter(childSeconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(lsOne)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    folder = scratch.path();
    for (int i = 1; i <= kFiles; ++i)
        touch(QStringLiteral("%1/plugin-%2.zip").arg(folder).arg(i, 5, 10, QLatin1Char('0')));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
