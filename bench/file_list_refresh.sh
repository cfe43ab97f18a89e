#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# One refresh of the file list over 50,000 files when a file arrives, against
# `ls -1` on the same folder, in one Google Benchmark run.
source "$(dirname "$0")/common.sh"
nice -n 19 "$build/bench_file_list_refresh" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
