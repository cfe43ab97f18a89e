// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// One refresh of the file list over a folder of 50,000 files, as when a file
// arrives in the shown download folder, against `ls -1` on the same folder in
// the same run.
#include "peer_command.h"
#include "windows/main/file_list_box.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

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
    ostrilo::bench::timePeerCommand(state, {"ls", "-1", QFile::encodeName(folder).toStdString()},
                                    "ls_cpu_ms");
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
