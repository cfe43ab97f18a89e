// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// One -x of a 3,000-byte entry in archives of 30, 3,000 and 20,000 entries,
// with the library loaded once, as an extraction run has it: the run checks
// the archive, then extracts entry after entry.
#include "unzip32.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kEntrySize = 3000;

std::string entryName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "entry%05d.pac", i);
    return name;
}

// An archive of `count` deflated entries of kEntrySize bytes each.
fs::path makeArchive(const fs::path& folder, int count) {
    const fs::path path = folder / ("archive" + std::to_string(count) + ".zip");
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        std::abort();
    std::vector<std::string> bodies;
    bodies.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string body;
        while (body.size() < kEntrySize)
            body += "plug-in " + std::to_string(i * 7919 + static_cast<int>(body.size())) + " ";
        body.resize(kEntrySize);
        bodies.push_back(std::move(body));
        zip_source_t* source = zip_source_buffer(archive, bodies.back().data(), kEntrySize, 0);
        if (!source || zip_file_add(archive, entryName(i).c_str(), source, 0) < 0)
            std::abort();
    }
    if (zip_close(archive) != 0)
        std::abort();
    return path;
}

void extractOne(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path folder = fs::temp_directory_path() / ("bench_extract_one." + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Built by appending: GCC 12 misreads literal + string at -O3 (-Wrestrict).
    std::string archive = "\"";
    archive += makeArchive(folder, count).string();
    archive += '"';
    if (UnZipCheckArchive(archive.c_str(), 1) == 0)
        std::abort();
    // The last entry: no search may profit from an early match.
    std::string command = "-x -j ";
    command += archive;
    command += " \"";
    command += (folder / "out").string();
    command += "/\" ";
    command += entryName(count - 1);
    std::vector<char> output(4096);
    for (auto _ : state)
        if (UnZip(nullptr, command.c_str(), output.data(), 4095) != 0)
            state.SkipWithError("extraction failed");
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(extractOne)
    ->Arg(30)
    ->Arg(3000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
