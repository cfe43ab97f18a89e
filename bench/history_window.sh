#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Opening the history window over a journal of 10,000 runs and 100,000 files,
# to its first rows drawn, then to its oldest run with Ctrl+End, and the runs
# before a day counted, in one Google Benchmark run.
source "$(dirname "$0")/common.sh"
nice -n 19 "$build/bench_history_window" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
