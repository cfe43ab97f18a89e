// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The PostPet folder list at its largest: loading a list file of many
// entries into the main window, and opening the folder field's drop-down.
#include "settings/folder_list_file.h"
#include "settings/settings_key.h"
#include "windows/main/main_form.h"
#include "windows/start/startup.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times loading and saving a list file, starting the main window with it and opening its
// drop-down, each with many short entries and with one huge line. `writeList` puts the files in
// the temporary folder this points to; `main` owns that folder and sets the pointer before the
// benchmarks run. The window benchmarks hand the file over through the `PPFLIST` setting.
QTemporaryDir* scratch;

QString writeList(const char* name, const QByteArray& bytes) {
    const QString path = scratch->path() + "/" + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

// 100,000 short folders in code page 932, or one line of 10 MB.
QString listFile(int entries) {
    // The argument 1 selects the long line, not a list of one short folder.
    if (entries == 1)
        return writeList("long.cfg", QByteArray(10 * 1000 * 1000, 'a') + "\r\n");
    QByteArray bytes;
    // The second byte of the two-byte character, 0x5C, is also the backslash, so splitting the
    // path byte by byte would cut the character in half.
    for (int i = 0; i < entries; ++i)
        bytes += "C:\\PostPet\\\x95\x5C" + QByteArray::number(i) + "\r\n";
    return writeList("many.cfg", bytes);
}

void LoadListFile(benchmark::State& state) {
    const QString path = listFile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ostrilo::loadFolderListFile(path));
}
BENCHMARK(LoadListFile)->Arg(100000)->Arg(1)->Unit(benchmark::kMillisecond);

void SaveListFile(benchmark::State& state) {
    const QString path = listFile(int(state.range(0)));
    // Loading and appending stay outside the loop, so only the saving is timed.
    ostrilo::FolderList list = ostrilo::loadFolderListFile(path);
    list.append(QStringLiteral("/new/表"));
    for (auto _ : state)
        benchmark::DoNotOptimize(ostrilo::saveFolderListFile(path, list));
}
BENCHMARK(SaveListFile)->Arg(100000)->Arg(1)->Unit(benchmark::kMillisecond);

void StartWithList(benchmark::State& state) {
    ostrilo::SettingsKey().write(QStringLiteral("PPFLIST"), listFile(int(state.range(0))));
    for (auto _ : state) {
        // The window is destroyed within each pass, so its teardown counts in the time too.
        ostrilo::TMainForm form;
        form.show();
        QApplication::processEvents();
    }
}
BENCHMARK(StartWithList)->Arg(100000)->Arg(1)->Unit(benchmark::kMillisecond);

void OpenDropDown(benchmark::State& state) {
    ostrilo::SettingsKey().write(QStringLiteral("PPFLIST"), listFile(int(state.range(0))));
    ostrilo::TMainForm form;
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        form.PPFolder->showPopup();
        QApplication::processEvents();
        // Closing is timed as well, and leaves the list shut for the next pass.
        form.PPFolder->hidePopup();
        QApplication::processEvents();
    }
}
BENCHMARK(OpenDropDown)->Arg(100000)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is created, so this must come
    // before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    scratch = &dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QApplication app(argc, argv);
    ostrilo::prepareApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
