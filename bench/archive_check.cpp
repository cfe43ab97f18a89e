// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The check and the listing of archives made to stall them, from 1 to 64 MB,
// each call on an archive opened afresh (two copies taken in turn, so the
// library's kept archive never serves one): the goal is at most 1 s at 64 MB
// and a time linear in the size.
//   endRecords: one stored entry, then a comment full of end records, each
//     naming a directory from the first byte up to itself;
//   oneName: entries all named s.pac, their count stored modulo 2^16 as
//     writers without zip64 do;
//   oneFileName: entries d000000/s.pac, d000001/s.pac, ...: one file name;
//   endRecordsOneDirectory: entries e0000000.pac, e0000001.pac, ..., then a
//     comment full of end records, every one naming the real directory
//     (libzip 1.7 checks every local header once for each end record it
//     finds).
// Info-ZIP's `unzip -l` runs on the same archives in the same run (it
// refuses the endRecords ones, and lists endRecordsOneDirectory with a
// warning); its CPU time (from wait4) is the unzip_cpu_ms counter, since a
// loaded machine stretches wall times. The time zone is settled first, as
// the program settles it.
#include "base/time_zone.h"
#include "peer_command.h"
#include "unzip32.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::string;

void put16(Bytes& bytes, std::uint32_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

void put32(Bytes& bytes, std::uint32_t value) {
    put16(bytes, value & 0xFFFF);
    put16(bytes, value >> 16);
}

std::uint32_t crcOf(const Bytes& data) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// A stored entry's local header and data, and its central record.
void addEntry(Bytes& entries, Bytes& directory, const Bytes& name, const Bytes& data) {
    const auto offset = static_cast<std::uint32_t>(entries.size());
    const auto size = static_cast<std::uint32_t>(data.size());
    const std::uint32_t crc = crcOf(data);
    entries += "PK\x03\x04";
    put16(entries, 10);
    put16(entries, 0);
    put16(entries, 0);
    put32(entries, 0x5B210000); // 2025-09-01 00:00
    put32(entries, crc);
    put32(entries, size);
    put32(entries, size);
    put16(entries, static_cast<std::uint32_t>(name.size()));
    put16(entries, 0);
    entries += name;
    entries += data;
    directory += "PK\x01\x02";
    put16(directory, 0x031E);
    put16(directory, 10);
    put16(directory, 0);
    put16(directory, 0);
    put32(directory, 0x5B210000);
    put32(directory, crc);
    put32(directory, size);
    put32(directory, size);
    put16(directory, static_cast<std::uint32_t>(name.size()));
    put32(directory, 0); // extra field and comment
    put32(directory, 0); // disk and internal attributes
    put32(directory, 0100644u << 16);
    put32(directory, offset);
    directory += name;
}

Bytes endRecord(std::uint64_t count, std::uint64_t size, std::uint64_t offset, std::uint32_t commentLength) {
    Bytes bytes = "PK\x05\x06";
    put32(bytes, 0);
    put16(bytes, static_cast<std::uint32_t>(count & 0xFFFF));
    put16(bytes, static_cast<std::uint32_t>(count & 0xFFFF));
    put32(bytes, static_cast<std::uint32_t>(size));
    put32(bytes, static_cast<std::uint32_t>(offset));
    put16(bytes, commentLength);
    return bytes;
}

Bytes endRecordsArchive(std::size_t size) {
    Bytes entries, directory;
    const std::size_t comment = 0xFFFF / 22 * 22;
    addEntry(entries, directory, "big.pac", Bytes(size - comment - 22 - 2 * 46 - 2 * 30 - 14, 'd'));
    Bytes archive = entries + directory;
    archive += endRecord(1, directory.size(), entries.size(), comment);
    while (archive.size() + 22 <= entries.size() + directory.size() + 22 + comment)
        archive += endRecord(1, archive.size(), 0, 0);
    return archive;
}

// Entries of about 90 bytes each, named by `nameOf`, up to `size` bytes.
template <typename NameOf> Bytes manyEntriesArchive(std::size_t size, NameOf nameOf) {
    Bytes entries, directory;
    std::size_t count = 0;
    while (entries.size() + directory.size() + 22 < size)
        addEntry(entries, directory, nameOf(count++), "x");
    return entries + directory + endRecord(count, directory.size(), entries.size(), 0);
}

// Entries up to `size` less a comment of 64 KiB whose end records all name
// the real directory.
Bytes endRecordsOneDirectoryArchive(std::size_t size) {
    const std::size_t comment = 0xFFFF / 22 * 22;
    Bytes entries, directory;
    std::size_t count = 0;
    while (entries.size() + directory.size() + 22 + comment < size) {
        char name[32];
        std::snprintf(name, sizeof name, "e%07zu.pac", count++);
        addEntry(entries, directory, name, "x");
    }
    const Bytes end = endRecord(count, directory.size(), entries.size(), 0);
    Bytes archive = entries + directory + endRecord(count, directory.size(), entries.size(), comment);
    while (archive.size() < entries.size() + directory.size() + 22 + comment)
        archive += end;
    return archive;
}

Bytes archiveOf(int kind, std::size_t size) {
    if (kind == 0)
        return endRecordsArchive(size);
    if (kind == 1)
        return manyEntriesArchive(size, [](std::size_t) { return Bytes("s.pac"); });
    if (kind == 3)
        return endRecordsOneDirectoryArchive(size);
    return manyEntriesArchive(size, [](std::size_t i) {
        char name[32];
        std::snprintf(name, sizeof name, "d%06zu/s.pac", i);
        return Bytes(name);
    });
}

// Two copies of one archive in a scratch folder, removed at the end.
struct Copies {
    fs::path folder;
    std::string quoted[2];
    explicit Copies(const Bytes& archive) {
        folder = fs::temp_directory_path() / ("bench_archive_check." + std::to_string(::getpid()));
        fs::create_directories(folder);
        for (int i = 0; i < 2; ++i) {
            const fs::path path = folder / ("copy" + std::to_string(i) + ".zip");
            std::ofstream(path, std::ios::binary)
                .write(archive.data(), static_cast<std::streamsize>(archive.size()));
            quoted[i] = '"' + path.string() + '"';
        }
    }
    ~Copies() { fs::remove_all(folder); }
};

void check(benchmark::State& state, int kind) {
    const Copies copies(archiveOf(kind, static_cast<std::size_t>(state.range(0))));
    int turn = 0;
    for (auto _ : state)
        if (UnZipCheckArchive(copies.quoted[turn++ & 1].c_str(), 1) == 0)
            state.SkipWithError("check refused the archive");
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void list(benchmark::State& state, int kind) {
    const Copies copies(archiveOf(kind, static_cast<std::size_t>(state.range(0))));
    std::vector<char> output(std::size_t{64} << 20);
    const std::string commands[2] = {"-l " + copies.quoted[0], "-l " + copies.quoted[1]};
    int turn = 0;
    for (auto _ : state)
        if (UnZip(nullptr, commands[turn++ & 1].c_str(), output.data(), output.size()) != 0)
            state.SkipWithError("listing failed");
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void unzipList(benchmark::State& state, int kind) {
    const Copies copies(archiveOf(kind, static_cast<std::size_t>(state.range(0))));
    std::string path = copies.quoted[0].substr(1, copies.quoted[0].size() - 2);
    // unzip lists the archive with its end records in the comment, warning
    // that the directory is not where the last one says (exit code 2).
    ostrilo::bench::timePeerCommand(state, {"unzip", "-l", path}, "unzip_cpu_ms", kind == 3 ? 2 : 0);
    state.SetComplexityN(state.range(0));
}

void apply(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(4)->Range(1 << 20, 64 << 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

} // namespace

BENCHMARK_CAPTURE(check, endRecords, 0)->Apply(apply);
BENCHMARK_CAPTURE(list, endRecords, 0)->Apply(apply);
BENCHMARK_CAPTURE(check, oneName, 1)->Apply(apply);
BENCHMARK_CAPTURE(list, oneName, 1)->Apply(apply);
BENCHMARK_CAPTURE(unzipList, oneName, 1)->Apply(apply)->UseRealTime();
BENCHMARK_CAPTURE(check, oneFileName, 2)->Apply(apply);
BENCHMARK_CAPTURE(list, oneFileName, 2)->Apply(apply);
BENCHMARK_CAPTURE(unzipList, oneFileName, 2)->Apply(apply)->UseRealTime();
BENCHMARK_CAPTURE(check, endRecordsOneDirectory, 3)->Apply(apply);
BENCHMARK_CAPTURE(list, endRecordsOneDirectory, 3)->Apply(apply);
BENCHMARK_CAPTURE(unzipList, endRecordsOneDirectory, 3)->Apply(apply)->UseRealTime();

int main(int argc, char** argv) {
    // As the program does at its start: without it glibc reads
    // /etc/localtime again for each time libzip converts.
    ostrilo::settleTimeZone();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
