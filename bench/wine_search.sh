#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# `ostrilo --find-postpet` over ten Wine prefixes of 50,000 files each, against
# `find` looking for the kind folders over the same drive_c trees.
source "$(dirname "$0")/common.sh"
python3 - "$HOME" <<'PY'
import os, sys
home = sys.argv[1]
for n in range(10):
    prefix = f"{home}/.local/share/bottles/bottles/bottle-{n}"
    os.makedirs(f"{prefix}/dosdevices")
    os.symlink("../drive_c", f"{prefix}/dosdevices/c:")
    os.symlink("/", f"{prefix}/dosdevices/z:")
    drive = f"{prefix}/drive_c"
    # 500 folders of 100 files, one to eight deep, as a Windows tree spreads.
    for d in range(500):
        depth = 1 + d % 8
        folder = "/".join([drive, ["windows", "Program Files", "users", "ProgramData"][d % 4]] +
                          [f"sub{d % (k + 3)}" for k in range(depth - 1)] + [f"folder{d}"])
        os.makedirs(folder, exist_ok=True)
        for f in range(100):
            open(f"{folder}/file{f}.dll", "w").close()
    os.makedirs(f"{drive}/Program Files/PostPet/おやつ")
PY
drives=("$HOME"/.local/share/bottles/bottles/*/drive_c)
printf '%s files in %s prefixes\n' "$(find "${drives[@]}" -type f | wc -l)" "${#drives[@]}"
"$build/ostrilo" --find-postpet | wc -l
hyperfine -N --warmup 3 --runs 20 --export-markdown "$scratch/wine.md" \
    -n ostrilo-find-postpet "$build/ostrilo --find-postpet" \
    -n find "find ${drives[*]} -type d ( -name おやつ -o -name プラグインフォルダ -o -name エキストラゲスト )"
cat "$scratch/wine.md"
