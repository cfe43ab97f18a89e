#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The preview window over an archive of 20,000 entries and its 1 MB readme,
# beside the listing alone, in one Google Benchmark run.
source "$(dirname "$0")/common.sh"
nice -n 19 "$build/bench_preview_window" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
