#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The archives that once cost the library far more than its peers (written
# by costly_archives.py): the check and the listing through ostrilo-unzip
# against `unzip -l` and `bsdtar -tf` on the same file, in the same run.
# Prints median times and processor times, the ratio of the processor times
# to the faster peer's, and peak memory.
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
    hyperfine -N -i --warmup 0 --runs 3 --export-json "$archive.json" \
        -n check "$driver --check $a" -n list "$driver '-l \"$a\"'" \
        -n unzip-l "unzip -l $a" -n bsdtar-tf "bsdtar -tf $a" >/dev/null 2>&1
    printf '%s %s %s %s\n' "$(peak_kib "$driver" --check "$a")" "$(peak_kib "$driver" "-l \"$a\"")" \
        "$(peak_kib unzip -l "$a")" "$(peak_kib bsdtar -tf "$a")" >"$archive.kib"
done

python3 - "${archives[@]}" <<'PY'
import json, sys
# Wall times swing with the machine's load; the processor time (user and
# system) of each command is given beside them.
print('| archive | check s (CPU) | list s (CPU) | `unzip -l` s (CPU) | `bsdtar -tf` s (CPU) | check / best CPU '
      '| list / best CPU | check MiB | list MiB | `unzip -l` MiB | `bsdtar -tf` MiB |')
print('|' + '---|' * 11)
for archive in sys.argv[1:]:
    r = {x['command']: (x['median'], x['user'] + x['system']) for x in json.load(open(f'{archive}.json'))['results']}
    memory = [int(k) / 1024 for k in open(f'{archive}.kib').read().split()]
    best = min(r['unzip-l'][1], r['bsdtar-tf'][1])
    times = ' | '.join(f'{r[c][0]:.2f} ({r[c][1]:.2f})' for c in ['check', 'list', 'unzip-l', 'bsdtar-tf'])
    print(f"| {archive} | {times} | {r['check'][1] / best:.2f} | {r['list'][1] / best:.2f} | "
          + ' | '.join(f'{m:.1f}' for m in memory) + ' |')
PY
