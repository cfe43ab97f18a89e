#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Start-up to the first shown main window, against a bare Qt window.
source "$(dirname "$0")/common.sh"
hyperfine -N --warmup 5 --runs 40 --export-markdown "$scratch/startup.md" \
    -n ostrilo "$build/bench_startup_main_form" -n bare-qt-window "$build/bench_startup_bare_window"
cat "$scratch/startup.md"
echo "peak memory (KiB): ostrilo $(peak_kib "$build/bench_startup_main_form")," \
    "bare window $(peak_kib "$build/bench_startup_bare_window")"
