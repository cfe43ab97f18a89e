#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# "ostrilo --preview ARCHIVE [ENTRY]" as a user runs it in a terminal with no
# display: one real run recorded in a journal of a throw-away data folder,
# then archives previewed against the folders the settings name.
#   preview_cli.sh OSTRILO RECORD_RUN
set -euo pipefail
ostrilo=$1
record_run=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache
export HOME=$scratch/home
export QT_QPA_PLATFORM=xcb DISPLAY= WAYLAND_DISPLAY= LANG=ja_JP.UTF-8 LC_ALL= LANGUAGE=
mkdir -p "$scratch/home" "$scratch/PostPet" "$scratch/store" "$scratch/config/Halgarth"
printf '[General]\nPPPATH=%s\nSHPATH=%s\n' "$scratch/PostPet" "$scratch/store" >"$scratch/config/Halgarth/Vennick.ini"
cd "$scratch"

fail() {
    echo "FAILED: $*" >&2
    exit 1
}
# Runs ostrilo with the arguments, keeping its output and its exit status.
run() {
    status=0
    "$ostrilo" "$@" >out.txt 2>err.txt || status=$?
}

python3 - <<'PY'
import zipfile
readme = 'ねこまんまの説明書です。\r\nおやつフォルダに入れてください。\r\n'.encode('cp932')
for name, entries in {'a.zip': {'dog.pac': b'dog-1'},
                      'b.zip': {'dog.pac': b'dog-2', 'bird.pxr': b'bird', 'readme.txt': readme,
                                'data.bin': bytes(range(256))}}.items():
    with zipfile.ZipFile(name, 'w') as z:
        for entry, data in entries.items():
            z.writestr(entry, data)
# A backslash in a name: the terminal prints it escaped.
with zipfile.ZipFile('c.zip', 'w') as z:
    z.writestr('dir\\back.txt', b'back')
open('damaged.zip', 'wb').write(b'PK\x03\x04 no archive at all')
PY
"$record_run" "$scratch/PostPet" "$scratch/store" a.zip
first_run=$("$ostrilo" --history | sed -n '1s/ .*//p')
[ -n "$first_run" ] || fail "no run recorded"


run --preview b.zip
[ "$status" = 0 ] || fail "--preview b.zip exited with $status: $(cat err.txt)"
# The copy box is ticked at every start of the window: the snack's copy
# is shown as the window shows it.
[ "$(cat out.txt)" = "dog.pac  おやつ  おやつ  置換  $first_run  複製  置換  $first_run
bird.pxr  ゲスト  エキストラゲスト  新規
readme.txt  -  -  -
data.bin  -  -  -" ] || fail "preview of b.zip: $(cat out.txt)"
[ ! -e PostPet/エキストラゲスト ] || fail "the preview wrote into the PostPet folder"

run --preview a.zip
[ "$status" = 0 ] || fail "--preview a.zip exited with $status"
[ "$(cat out.txt)" = "dog.pac  おやつ  おやつ  同一  $first_run  複製  同一  $first_run" ] ||
    fail "preview of a.zip: $(cat out.txt)"

LANG=en_US.UTF-8 run --preview b.zip
grep -q "^dog.pac  .*  replaces  $first_run  copy  replaces  $first_run\$" out.txt ||
    fail "English preview: $(cat out.txt)"

run --preview b.zip readme.txt
[ "$status" = 0 ] || fail "--preview b.zip readme.txt exited with $status: $(cat err.txt)"
[ "$(cat out.txt)" = "ねこまんまの説明書です。
おやつフォルダに入れてください。" ] || fail "readme: $(cat out.txt)"

run --preview b.zip data.bin
[ "$status" = 1 ] || fail "a binary entry exited with $status"
grep -q '^ostrilo: data.bin: ' err.txt || fail "binary entry: $(cat err.txt)"
[ ! -s out.txt ] || fail "a binary entry printed $(cat out.txt)"

# A name as --preview printed it can be given back, as can the name itself.
run --preview c.zip
[ "$(cat out.txt)" = 'dir\\back.txt  -  -  -' ] || fail "preview of c.zip: $(cat out.txt)"
for name in 'dir\\back.txt' 'dir\back.txt'; do
    run --preview c.zip "$name"
    [ "$status" = 0 ] && [ "$(cat out.txt)" = back ] || fail "--preview c.zip $name: $status $(cat err.txt)"
done

run --preview b.zip nothing.txt
[ "$status" = 1 ] || fail "a missing entry exited with $status"

run --preview damaged.zip
[ "$status" = 1 ] || fail "a damaged archive exited with $status"
grep -q '^ostrilo: .*damaged.zip: サポートしないファイルです' err.txt || fail "damaged: $(cat err.txt)"

run --preview missing.zip
[ "$status" = 1 ] || fail "a missing archive exited with $status"
grep -q 'missing.zip' err.txt || fail "missing: $(cat err.txt)"

# Settings that cannot be read are named as such, not as a missing folder.
mv "$scratch/config/Halgarth/Vennick.ini" "$scratch/Vennick.ini.kept"
mkdir "$scratch/config/Halgarth/Vennick.ini"
run --preview b.zip
[ "$status" = 1 ] || fail "unreadable settings exited with $status"
grep -q "^ostrilo: .*b.zip: 設定ファイル .*config/Halgarth/Vennick.ini を読み込めません" err.txt ||
    fail "unreadable settings: $(cat err.txt)"
! grep -q "ＰｏｓｔＰｅｔフォルダが見つかりません" err.txt || fail "unreadable settings named the folder"
rmdir "$scratch/config/Halgarth/Vennick.ini"
mv "$scratch/Vennick.ini.kept" "$scratch/config/Halgarth/Vennick.ini"

# A killed preview's folder goes at the next start; what is not ours stays.
mkdir -p "$scratch/cache/Halgarth/Ostrilo/preview-2147483646-AbCdEf" "$scratch/cache/Halgarth/Ostrilo/mine"
run --preview a.zip
[ ! -e "$scratch/cache/Halgarth/Ostrilo/preview-2147483646-AbCdEf" ] || fail "a stale folder was left"
[ -d "$scratch/cache/Halgarth/Ostrilo/mine" ] || fail "a folder not ours was removed"

run --preview
[ "$status" = 2 ] || fail "--preview alone exited with $status"
run --preview a.zip b c
[ "$status" = 2 ] || fail "--preview with three names exited with $status"
echo ok
