#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Every text in the sources has a finished translation in each .ts file:
# lupdate, run over a copy exactly as refresh_translations runs it, finds no
# text to add, none to drop and nothing left unfinished.
#   translations_finished_test.sh LUPDATE SOURCE_DIR TS_FILE... -- LUPDATE_OPTION...
set -euo pipefail

lupdate=$1
sources=$2
shift 2
ts_files=()
while [ "$1" != -- ]; do ts_files+=("$1"); shift; done
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

status=0
for ts in "${ts_files[@]}"; do
    copy="$scratch/$(basename "$ts")"
    cp "$ts" "$copy"
    "$lupdate" "$@" "$sources" -ts "$copy" >"$scratch/lupdate.log" 2>&1 || { cat "$scratch/lupdate.log" >&2; exit 1; }
    if ! diff -u "$ts" "$copy" >"$scratch/diff"; then
        echo "$(basename "$ts") is not up to date with the texts in the sources:" >&2
        cat "$scratch/diff" >&2
        status=1
    fi
    if grep -n 'type="unfinished"' "$copy" >&2; then
        echo "$(basename "$ts") has texts without a finished translation (above)." >&2
        status=1
    fi
done
if [ "$status" -ne 0 ]; then
    echo "Refresh with: cmake --build build --target refresh_translations; then translate every" >&2
    echo "message marked unfinished and remove its type=\"unfinished\"." >&2
fi
exit "$status"
