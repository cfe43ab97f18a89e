#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The archives that once cost the library far more than its peers (written
# by costly_archives.py): the check and the listing through ostrilo-unzip
# against `unzip -l` and `bsdtar -tf` on the same file, in the same run.
# Prints median times, the ratio to the faster peer, and peak memory.
source "$(dirname "$0")/common.sh"
driver="$build/ostrilo-unzip"
cd "$scratch"
python3 "$root/bench/costly_archives.py" "$scratch"

archives=(extraFields comments endFlood plain katakana)
for archive in "${archives[@]}"; do
    a="$scratch/$archive.zip"
    echo "$archive.zip: $(stat -c %s "$a") bytes, check: $("$driver" --check "$a" || true)," \
        "listing $("$driver" -l "$a" | wc -c) bytes"
    # Peers warn about some of these archives and exit with 1 or 2.
    hyperfine -N -i --warmup 1 --runs 5 --export-json "$archive.json" \
        -n check "$driver --check $a" -n list "$driver '-l \"$a\"'" \
        -n unzip-l "unzip -l $a" -n bsdtar-tf "bsdtar -tf $a" >/dev/null 2>&1
    printf '%s %s %s %s\n' "$(peak_kib "$driver" --check "$a")" "$(peak_kib "$driver" "-l \"$a\"")" \
        "$(peak_kib unzip -l "$a")" "$(peak_kib bsdtar -tf "$a")" >"$archive.kib"
done

python3 - "${archives[@]}" <<'PY'
import json, sys
print('| archive | check s | list s | `unzip -l` s | `bsdtar -tf` s | check / best | list / best '
      '| check MiB | list MiB | `unzip -l` MiB | `bsdtar -tf` MiB | list memory / best |')
print('|' + '---|' * 12)
for archive in sys.argv[1:]:
    r = {x['command']: x['median'] for x in json.load(open(f'{archive}.json'))['results']}
    check, listing, unzip, bsdtar = (int(k) / 1024 for k in open(f'{archive}.kib').read().split())
    best = min(r['unzip-l'], r['bsdtar-tf'])
    best_memory = unzip if r['unzip-l'] <= r['bsdtar-tf'] else bsdtar
    print(f"| {archive} | {r['check']:.3f} | {r['list']:.3f} | {r['unzip-l']:.3f} | {r['bsdtar-tf']:.3f} "
          f"| {r['check'] / best:.2f} | {r['list'] / best:.2f} | {check:.1f} | {listing:.1f} | {unzip:.1f} "
          f"| {bsdtar:.1f} | {listing / best_memory:.2f} |")
PY
