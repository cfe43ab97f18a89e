#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A PostPet folder of 5,000 files and a journal of 10,000 runs: `ostrilo
# --installed` (which reads every file a run wrote) beside `find -printf`
# listing the same folders with each file's size and time, with hyperfine;
# then the installed window to its first rows and to every state, in one
# Google Benchmark run.
source "$(dirname "$0")/common.sh"
"$build/bench_installed_window" --fill "$scratch"
mkdir -p "$XDG_CONFIG_HOME/Halgarth"
printf '[General]\nPPPATH=%s\n' "$scratch/PostPet" >"$XDG_CONFIG_HOME/Halgarth/Vennick.ini"
export XDG_DATA_HOME="$scratch/data"
pp="$scratch/PostPet"
nice -n 19 hyperfine -N --warmup 2 --runs 10 \
    "$build/ostrilo --installed" \
    "find $pp/おやつ $pp/プラグインフォルダ $pp/エキストラゲスト -maxdepth 1 -type f -printf '%f %s %T@\n'"
nice -n 19 "$build/bench_installed_window" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
