#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The archiver library (through ostrilo-unzip) against Info-ZIP unzip and
# bsdtar on three generated archives: the check, the listing, and extracting
# one entry. Prints medians and the ratios to the peers, and peak memory;
# then one extraction inside a process that keeps the library loaded; then
# the listing of a large archive of half-width katakana names (code page 932,
# one byte each, three in UTF-8), whose listing text is larger than the
# archive, against bsdtar (KATAKANA_MB sets its size, 182 by default).
source "$(dirname "$0")/common.sh"
driver="$build/ostrilo-unzip"
cd "$scratch"

python3 - <<'PY'
import os, random, zipfile
random.seed(7)
def body(n):
    # Half random, half repetitive: about as compressible as real plug-ins.
    return os.urandom(n // 2) + bytes(random.choice(b'abcdefgh') for _ in range(64)) * (n // 128 + 1)
with zipfile.ZipFile('typical.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    for i, size in enumerate([1000, 9000, 30000, 120000, 200000]):
        z.writestr(f'plugin{i}.pac', body(size)[:size])
with zipfile.ZipFile('huge.zip', 'w', zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    with z.open('huge.pac', 'w', force_zip64=True) as f:
        chunk = body(1 << 20)[: 1 << 20]
        for _ in range(200):
            f.write(chunk)
with zipfile.ZipFile('many.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    for i in range(20000):
        z.writestr(f'entry{i:05d}.pac', b'small entry %d\n' % i * 8)
PY

declare -A last=([typical]=plugin4.pac [huge]=huge.pac [many]=entry19999.pac)
for archive in typical huge many; do
    a="$scratch/$archive.zip"
    entry=${last[$archive]}
    runs=20
    [ "$archive" = huge ] && runs=5
    hyperfine -N --warmup 2 --runs $runs --export-json "$archive-read.json" \
        -n check "$driver --check $a" -n list "$driver '-l \"$a\"'" \
        -n unzip-l "unzip -l $a" -n bsdtar-tf "bsdtar -tf $a" >/dev/null
    mkdir -p out
    hyperfine -N --warmup 1 --runs $runs --export-json "$archive-extract.json" \
        -n extract "$driver '-x -j \"$a\" \"$scratch/out/\" $entry'" \
        -n unzip-x "unzip -o -q -j $a $entry -d $scratch/out" \
        -n bsdtar-x "bsdtar -xf $a -C $scratch/out $entry" >/dev/null
    echo "peak memory extracting from $archive (KiB): ostrilo-unzip" \
        "$(peak_kib "$driver" "-x -j \"$a\" \"$scratch/out/\" $entry")," \
        "unzip $(peak_kib unzip -o -q -j "$a" "$entry" -d "$scratch/out")," \
        "bsdtar $(peak_kib bsdtar -xf "$a" -C "$scratch/out" "$entry")"
done

python3 - <<'PY'
import json
def medians(path):
    return {r['command']: r['median'] * 1000 for r in json.load(open(path))['results']}
print('| archive | check ms | list ms | unzip -l ms | bsdtar -tf ms | check/best | list/best '
      '| extract ms | unzip ms | bsdtar ms | extract/unzip | extract/bsdtar |')
print('|' + '---|' * 13)
for archive in ['typical', 'huge', 'many']:
    r, x = medians(f'{archive}-read.json'), medians(f'{archive}-extract.json')
    best = min(r['unzip-l'], r['bsdtar-tf'])
    print(f"| {archive} | {r['check']:.2f} | {r['list']:.2f} | {r['unzip-l']:.2f} | {r['bsdtar-tf']:.2f} "
          f"| {r['check'] / best:.2f} | {r['list'] / best:.2f} | {x['extract']:.2f} | {x['unzip-x']:.2f} "
          f"| {x['bsdtar-x']:.2f} | {x['extract'] / x['unzip-x']:.2f} | {x['extract'] / x['bsdtar-x']:.2f} |")
PY

# Inside one process, as a run has the library: one -x after the check, in
# archives of 30, 3,000 and 20,000 entries.
"$build/bench_extract_one" --benchmark_format=console 2>/dev/null | grep -E 'median'

# A listing larger than the archive: stored one-byte entries under 200-byte
# half-width katakana names without the UTF-8 flag.
python3 - "${KATAKANA_MB:-182}" <<'PY'
import struct, sys, zlib
target = int(sys.argv[1]) * 1000 * 1000
kana = bytes(range(0xA6, 0xE0))
crc = zlib.crc32(b'x')
local, central, at, i = [], [], 0, 0
while 2.07 * at < target:  # the central record is a little longer than the local one
    stem = bytes(kana[(i // len(kana) ** k) % len(kana)] for k in range(4))
    name = stem + kana * (196 // len(kana)) + kana[: 196 % len(kana)]
    fixed = struct.pack('<HHHHHIIIHH', 10, 0, 0, 0, 0x5B21, crc, 1, 1, len(name), 0)
    local.append(b'PK\3\4' + fixed + name + b'x')
    central.append(b'PK\1\2' + struct.pack('<H', 0x0314) + fixed + struct.pack('<HHHII', 0, 0, 0, 0o100644 << 16, at) + name)
    at += 30 + len(name) + 1
    i += 1
directory = b''.join(central)
with open('katakana.zip', 'wb') as f:
    f.write(b''.join(local))
    f.write(directory)
    f.write(b'PK\5\6' + struct.pack('<HHHHIIH', 0, 0, i & 0xFFFF, i & 0xFFFF, len(directory), at, 0))
PY
k="$scratch/katakana.zip"
echo "katakana.zip: $(stat -c %s "$k") bytes, listing $("$driver" -l "$k" | wc -c) bytes"
hyperfine -N --warmup 1 --runs 3 --export-json katakana.json \
    -n list "$driver '-l \"$k\"'" -n bsdtar-tf "bsdtar -tf $k" >/dev/null
python3 - <<'PY'
import json
r = {x['command']: x for x in json.load(open('katakana.json'))['results']}
for name, x in r.items():
    print(f"{name}: median {x['median']:.2f} s (user {x['user']:.2f} s, system {x['system']:.2f} s)")
print(f"list / bsdtar -tf: {r['list']['median'] / r['bsdtar-tf']['median']:.2f}")
PY
echo "peak memory listing katakana.zip (KiB): ostrilo-unzip $(peak_kib "$driver" "-l \"$k\"")," \
    "bsdtar $(peak_kib bsdtar -tf "$k")"
