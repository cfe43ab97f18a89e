// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ostrilo::bench {

// Runs a peer program once per iteration, its output and messages thrown
// away. The CPU column counts this process only, so the peer's own processor
// time is kept apart, in the counter named `cpuCounter` (milliseconds per
// run). Exit codes up to `worstExitCode` count as done (a peer that warns and
// goes on).
inline void timePeerCommand(benchmark::State& state, std::vector<std::string> words, const char* cpuCounter,
                            int worstExitCode = 0) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // A peer's warnings would bury the table; its exit code tells failure.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    double childSeconds = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        rusage usage{};
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
            wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) > worstExitCode)
            state.SkipWithError((words[0] + " failed").c_str());
        childSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    posix_spawn_file_actions_destroy(&actions);
    state.counters[cpuCounter] = benchmark::Counter(childSeconds * 1000, benchmark::Counter::kAvgIterations);
}

} // namespace ostrilo::bench
