#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Reading a folder of 50,000 files for the file list, against `ls -1`.
source "$(dirname "$0")/common.sh"
mkdir "$scratch/files"
(cd "$scratch/files" && seq -f 'plugin-%05g.zip' 1 50000 | xargs touch)
hyperfine -N --warmup 3 --runs 20 --export-markdown "$scratch/list.md" \
    -n ostrilo-file-list "$build/bench_list_folder $scratch/files" -n ls-1 "ls -1 $scratch/files"
cat "$scratch/list.md"
