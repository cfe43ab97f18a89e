#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# "ostrilo --preview" over an archive of 20,000 entries (2,000 snacks, the
# rest data files and a readme) against `unzip -l` on the same file, in one
# hyperfine run. The PostPet and store folders hold a file of each snack's
# name, half of them of the same size, so every comparison is made.
source "$(dirname "$0")/common.sh"
mkdir -p "$scratch/PostPet/おやつ" "$scratch/store" "$XDG_CONFIG_HOME/Halgarth"
printf '[General]\nPPPATH=%s\nSHPATH=%s\n' "$scratch/PostPet" "$scratch/store" >"$XDG_CONFIG_HOME/Halgarth/Vennick.ini"
export XDG_CACHE_HOME="$scratch/cache" XDG_DATA_HOME="$scratch/data"
python3 - "$scratch" <<'PY'
import sys, zipfile
root = sys.argv[1]
with zipfile.ZipFile(root + '/many.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    for i in range(19999):
        data = bytes([97 + i % 26]) * (64 + i % 512)
        if i % 10 == 0:
            name = 'snack-%d.pac' % i
            for folder in ('/PostPet/おやつ/', '/store/'):
                with open(root + folder + name, 'wb') as f:
                    f.write(data if i % 20 == 0 else data + b'!')
        else:
            name = 'data/part-%d.dat' % i
        z.writestr(name, data)
    z.writestr('readme.txt', ('説明です。\r\n' * 50000).encode('cp932'))
PY
"$build/ostrilo" --preview "$scratch/many.zip" | sed -n '1p;2p'
hyperfine -N --warmup 2 --runs 10 --export-markdown "$scratch/preview.md" \
    -n ostrilo-preview "$build/ostrilo --preview $scratch/many.zip" \
    -n unzip-l "unzip -l $scratch/many.zip"
cat "$scratch/preview.md"
