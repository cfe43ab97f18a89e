#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Starts the real program under Xvfb and the openbox window manager, with a
# throw-away home, settings and download folder, and writes a PNG of one of
# its windows, frame and caption bar included:
#   tools/screenshot.sh main|picker|font|about|confirm|info|error|folders|drop|history|preview|installed|wine|drives OUT.png [BUILD_DIR]
# folders, drop, wine and drives show the whole screen: the PostPet folders'
# drop-down list open, archives dragged over the file list from a stand-in
# file manager, the drop-down with the PostPet folders found under Wine, and
# the folder picker's drives with a Wine prefix.
# SHOT_LANGUAGE=en shows the windows in English; the default, ja, in Japanese.
set -euo pipefail
cd "$(dirname "$0")/.."

which=$1
out=$(realpath -m "$2")
dir=${3:-build}
exe="$PWD/$dir/ostrilo"
language=${SHOT_LANGUAGE:-ja}
case "$language" in
ja | en) ;;
*) echo "SHOT_LANGUAGE must be ja or en, not $language" >&2; exit 2 ;;
esac
# The captions the windows are found by, in the language shown.
caption() {
    if [ "$language" = en ]; then echo "$2"; else echo "$1"; fi
}
[ -x "$exe" ] || { echo "no $exe: build first (tools/build.sh)" >&2; exit 1; }

scratch=$(mktemp -d)
finish() {
    local status=$?
    kill ${app:-} ${helper:-} ${wm:-} 2>/dev/null || true
    wait ${app:-} ${helper:-} ${wm:-} 2>/dev/null || true
    kill ${xvfb:-} 2>/dev/null || true
    wait ${xvfb:-} 2>/dev/null || true
    # Qt's note about XDG_RUNTIME_DIR and openbox's about Debian's menu
    # file are expected here; anything else is shown.
    grep -hv -e XDG_RUNTIME -e debian-menu.xml "$scratch"/*.err >&2 2>/dev/null || true
    rm -rf "$scratch"
    exit "$status"
}
trap finish EXIT

mkdir -p "$scratch/home/.config/Halgarth" "$scratch/downloads" "$scratch/PostPet" "$scratch/store"
(cd "$scratch/downloads" && python3 - <<'PY'
import zipfile
archives = {
    'doggy-snacks.zip': {'dog.pac': b'x' * 1200},
    'pinky-room.zip': {'pinky.pac': b'x' * 40000, 'readme.txt': b'room'},
    'starlight.zip': {'star.pxr': b'x' * 300},
    # An old download whose name is CP932 bytes, not UTF-8.
    b'\x82\xa0.zip': {'guest.pxr': b'x' * 500},
}
for name, entries in archives.items():
    with zipfile.ZipFile(open(name, 'wb'), 'w') as z:
        for entry, data in entries.items():
            z.writestr(entry, data)
PY
)
for name in treasure.lzh readme.txt; do : >"$scratch/downloads/$name"; done
# Many PostPet folders, some longer than the field, as years of use leave.
for i in $(seq -w 1 40); do
    printf '%s\r\n' "$scratch/PostPet/pet$i" "$scratch/backup/$(printf 'very-long-folder-name-%.0s' 1 2 3 4 5)$i"
done >"$scratch/home/.config/Halgarth/ostrilo.cfg"
if [ "$which" = wine ] || [ "$which" = drives ]; then
    # PostPet in a bottle, as a Linux user has it, and a short list of one's own.
    bottle="$scratch/home/.local/share/bottles/bottles/PostPet2001"
    mkdir -p "$bottle/drive_c/Program Files/PostPet/おやつ" "$bottle/dosdevices" "$scratch/home/cdrom"
    ln -s ../drive_c "$bottle/dosdevices/c:"
    ln -s "$scratch/home/cdrom" "$bottle/dosdevices/d:"
    ln -s / "$bottle/dosdevices/z:"
    printf '%s\r\n' "$scratch/PostPet/pet1" "$scratch/PostPet/pet2" >"$scratch/home/.config/Halgarth/ostrilo.cfg"
fi
cat >"$scratch/home/.config/Halgarth/Vennick.ini" <<INI
[General]
PPPATH=$scratch/PostPet
DLPATH=$scratch/downloads
SHPATH=$scratch/store
INI

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.err" &
xvfb=$!
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$scratch/display")" HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config \
    XDG_DATA_HOME=$scratch/home/.local/share
openbox --sm-disable >"$scratch/openbox.err" 2>&1 &
wm=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done

if [ "$which" = history ] || [ "$which" = installed ]; then
    # A few real runs in the throw-away journal, the room's taken back.
    record_run="$PWD/$dir/ostrilo_record_run"
    [ -x "$record_run" ] || { echo "no $record_run: build it first (tools/build.sh ostrilo_record_run)" >&2; exit 1; }
    (cd "$scratch/downloads"
        for archives in doggy-snacks.zip pinky-room.zip "starlight.zip $(printf '\x82\xa0.zip')" doggy-snacks.zip; do
            # shellcheck disable=SC2086 # one run over each group of archives
            "$record_run" "$scratch/PostPet" "$scratch/store" $archives
        done)
    "$exe" --undo "$("$exe" --history | sed -n 's/^\([0-9]*\) .*  pinky-room\.zip$/\1/p')" >/dev/null
fi
if [ "$which" = installed ]; then
    # A snack of the user's own, a guest changed since its run, and a snack
    # whose copy is left in the store folder only.
    printf 'mine' >"$scratch/PostPet/おやつ/mine.pac"
    printf 'changed' >>"$scratch/PostPet/エキストラゲスト/star.pxr"
    cp "$scratch/store/dog.pac" "$scratch/store/old-dog.pac"
fi

if [ "$which" = preview ]; then
    # An archive as plug-ins come: a snack, a room, its Shift_JIS readme and
    # a picture; the snack already installed by a run, its copy made by hand.
    record_run="$PWD/$dir/ostrilo_record_run"
    [ -x "$record_run" ] || { echo "no $record_run: build it first (tools/build.sh ostrilo_record_run)" >&2; exit 1; }
    (cd "$scratch/downloads" && python3 - <<'PY'
import struct, zipfile, zlib
def png(width, height, rgb):
    row = b'\0' + bytes(rgb) * width
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(row * height)) + chunk(b'IEND', b''))
readme = ('ねこまんま おやつプラグイン\r\n\r\n'
          'ポストペットのペットにねこまんまをあげられます。\r\n'
          'nekomanma.pac をおやつフォルダに、nekoroom.pac をプラグインフォルダに入れてください。\r\n'
          '転載・再配布はご自由にどうぞ。\r\n').encode('cp932')
with zipfile.ZipFile('catnip.zip', 'w') as z:
    z.writestr('nekomanma.pac', b'n' * 2400)
    z.writestr('nekoroom.pac', b'r' * 52000)
    z.writestr('readme.txt', readme)
    z.writestr('nekomanma.png', png(96, 64, (240, 160, 60)))
with zipfile.ZipFile('catnip-old.zip', 'w') as z:
    z.writestr('nekomanma.pac', b'o' * 2000)
PY
        "$record_run" "$scratch/PostPet" "$scratch/store" catnip-old.zip
        rm catnip-old.zip)
fi

# The language goes by LANGUAGE, which Qt reads before LANG, over a locale
# that every system has: a locale that is not installed would give X11
# window titles in plain ASCII, and the windows could not be found by them.
env -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 LANGUAGE="$language" "$exe" 2>"$scratch/ostrilo.err" &
app=$!

# The id of a visible window with this exact title other than `$2`, waiting
# up to 10 s.
window_named() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "${2:-none}" | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
    echo "no window named $1 appeared" >&2
    exit 1
}

# Double-clicks the first file in the list, doggy-snacks.zip, and gives the
# confirmation dialog that asks about its snack.
confirm_first_file() {
    xdotool mousemove --window "$main" 40 146 click --repeat 2 --delay 80 1
    window_named "$(caption 確認 Confirm)"
}

main=$(window_named Ostrilo)
sleep 0.5
other=none
case "$which" in
main) title=Ostrilo ;;
picker) xdotool windowfocus --sync "$main"; xdotool key space; title=$(caption "フォルダの設定" "Choose a folder") ;;
font) xdotool windowfocus --sync "$main"; xdotool key ctrl+f; title=$(caption "ﾌｫﾝﾄ" Font) ;;
about) xdotool windowfocus --sync "$main"; xdotool key ctrl+a; title=$(caption "ﾊﾞｰｼﾞｮﾝ情報" "About Ostrilo") ;;
confirm) confirm_first_file >/dev/null; title=$(caption "確認" Confirm) ;;
info)
    confirm=$(confirm_first_file)
    sleep 0.3
    # The dialog's "解凍" button.
    xdotool mousemove --window "$confirm" 61 236 click 1
    title=Ostrilo other=$main ;;
error)
    # Select readme.txt, which is no archive, and press "解凍" from the keyboard.
    xdotool mousemove --window "$main" 40 146 click 1
    xdotool key r Tab Return
    title=$(caption "エラー" Error) ;;
folders)
    # The arrow at the right end of the PostPet folder field.
    xdotool mousemove --window "$main" 250 45 click 1
    title=Ostrilo target=root ;;
drop)
    c++ -std=c++20 -fPIC -o "$scratch/drag_source" tools/drag_source.cpp $(pkg-config --cflags --libs Qt6Widgets)
    "$scratch/drag_source" "$scratch/downloads/doggy-snacks.zip" "$scratch/downloads/starlight.zip" \
        2>"$scratch/drag_source.err" &
    helper=$!
    source=$(window_named "drag source")
    xdotool windowmove --sync "$source" 0 0
    sleep 0.3
    # Pressed on the source, then moved in steps over the file list, where
    # the drag is held while the picture is taken.
    xdotool mousemove --window "$source" 60 30 mousedown 1
    for step in 20 40 60 80 100; do
        xdotool mousemove --window "$main" $((step + 20)) $((step + 100))
        sleep 0.1
    done
    title=Ostrilo target=root ;;
history) xdotool windowfocus --sync "$main"; xdotool key ctrl+h; title=$(caption "履歴" History) ;;
installed)
    xdotool windowfocus --sync "$main"
    xdotool key ctrl+i
    title=$(caption "導入済み" Installed)
    # The states are read on a thread of their own.
    sleep 1 ;;
wine)
    # The arrow at the right end of the PostPet folder field, once the
    # search at start is over.
    sleep 1
    xdotool mousemove --window "$main" 250 45 click 1
    title=Ostrilo target=root ;;
drives)
    xdotool windowfocus --sync "$main"; xdotool key space
    picker=$(window_named "$(caption "フォルダの設定" "Choose a folder")")
    xdotool windowfocus --sync "$picker"
    # From OK past Cancel to the drive selector, and open it.
    xdotool key Tab Tab alt+Down
    title=Ostrilo target=root ;;
preview)
    # Select catnip.zip, the first file, show its readme, the third entry.
    xdotool mousemove --window "$main" 40 146 click 1
    xdotool key F3
    preview=$(window_named "$(caption "内容 - catnip.zip" "Contents - catnip.zip")")
    xdotool windowfocus --sync "$preview"
    xdotool key Down Down
    title=$(caption "内容 - catnip.zip" "Contents - catnip.zip") ;;
*) echo "unknown window: $which" >&2; exit 2 ;;
esac
[ "${target:-}" = root ] || target=$(window_named "$title" "$other")
sleep 0.5
if [ "$target" = root ]; then
    import -window root "$out"
else
    import -frame -window "$target" "$out"
fi
echo "$out"
