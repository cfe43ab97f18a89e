#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# "ostrilo --preview" over an archive of 20,000 entries (2,000 snacks, the
# rest data files and a readme) against `unzip -l` on the same file, in one
# hyperfine run: once with the PostPet and store folders holding a file of
# each snack's name (a third the same bytes, a third the same size with other
# bytes, a third of another size), so every comparison is made; once with
# both folders empty; and once with every snack in place holding its entry's
# very bytes, as after the archive was installed, so every entry is extracted
# for its bytes to be compared.
source "$(dirname "$0")/common.sh"
mkdir -p "$scratch/PostPet/おやつ" "$scratch/store" "$scratch/empty/PostPet" "$scratch/empty/store" \
    "$scratch/installed/PostPet/おやつ" "$scratch/installed/store"
export XDG_CACHE_HOME="$scratch/cache" XDG_DATA_HOME="$scratch/data"
python3 - "$scratch" <<'PY'
import sys, zipfile
root = sys.argv[1]
with zipfile.ZipFile(root + '/many.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    for i in range(19999):
        data = bytes([97 + i % 26]) * (64 + i % 512)
        if i % 10 == 0:
            name = 'snack-%d.pac' % i
            standing = [data, data[:-1] + b'!', data + b'!'][i // 10 % 3]
            for folder in ('/PostPet/おやつ/', '/store/'):
                with open(root + folder + name, 'wb') as f:
                    f.write(standing)
                with open(root + '/installed' + folder + name, 'wb') as f:
                    f.write(data)
        else:
            name = 'data/part-%d.dat' % i
        z.writestr(name, data)
    z.writestr('readme.txt', ('説明です。\r\n' * 50000).encode('cp932'))
PY
# Each setting in a configuration folder of its own, as a user's would be.
for setting in full empty installed; do
    folders=$scratch
    [ "$setting" = full ] || folders=$scratch/$setting
    mkdir -p "$scratch/$setting/Halgarth"
    printf '[General]\nPPPATH=%s\nSHPATH=%s\n' "$folders/PostPet" "$folders/store" \
        >"$scratch/$setting/Halgarth/Vennick.ini"
done
XDG_CONFIG_HOME="$scratch/full" "$build/ostrilo" --preview "$scratch/many.zip" | sed -n '1p;11p;21p;2p'
hyperfine -N --warmup 3 --runs 20 --export-markdown "$scratch/preview.md" \
    -n ostrilo-preview-in-place "env XDG_CONFIG_HOME=$scratch/full $build/ostrilo --preview $scratch/many.zip" \
    -n ostrilo-preview-empty "env XDG_CONFIG_HOME=$scratch/empty $build/ostrilo --preview $scratch/many.zip" \
    -n ostrilo-preview-installed "env XDG_CONFIG_HOME=$scratch/installed $build/ostrilo --preview $scratch/many.zip" \
    -n unzip-l "unzip -l $scratch/many.zip"
cat "$scratch/preview.md"
