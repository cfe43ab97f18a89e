#!/usr/bin/env bash
# Starts the real program under Xvfb with a throw-away home and settings
# folder and writes a PNG of one of its windows:
#   tools/screenshot.sh main|picker|font|about|confirm OUT.png [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

which=$1
out=$(realpath -m "$2")
dir=${3:-build}
exe="$PWD/$dir/ostrilo"
[ -x "$exe" ] || { echo "no $exe: build first (tools/build.sh)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'kill "${app:-}" "${xvfb:-}" 2>/dev/null || true; [ -s "$scratch/stderr" ] && grep -v XDG_RUNTIME "$scratch/stderr" >&2; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home/.config/Halgarth" "$scratch/downloads" "$scratch/PostPet" "$scratch/store"
(cd "$scratch/downloads" && python3 - <<'PY'
import zipfile
with zipfile.ZipFile('doggy-snacks.zip', 'w') as z:
    z.writestr('dog.pac', b'x' * 1200)
PY
)
for name in rooms.zip treasure.lzh readme.txt; do : >"$scratch/downloads/$name"; done
cat >"$scratch/home/.config/Halgarth/Vennick.ini" <<INI
[General]
PPPATH=$scratch/PostPet
DLPATH=$scratch/downloads
SHPATH=$scratch/store
INI

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp &
xvfb=$!
export DISPLAY=$display HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$exe" 2>"$scratch/stderr" &
app=$!

# The id of the visible window with this exact title, waiting up to 10 s.
window_named() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
    echo "no window named $1 appeared" >&2
    exit 1
}

main=$(window_named Ostrilo)
sleep 0.5
case "$which" in
main) title=Ostrilo ;;
picker) xdotool windowfocus --sync "$main"; xdotool key space; title="フォルダの設定" ;;
font) xdotool windowfocus --sync "$main"; xdotool key ctrl+f; title="ﾌｫﾝﾄ" ;;
about) xdotool windowfocus --sync "$main"; xdotool key ctrl+a; title="ﾊﾞｰｼﾞｮﾝ情報" ;;
confirm)
    # Double-click the first file, doggy-snacks.zip, in the file list.
    xdotool mousemove --window "$main" 40 146 click --repeat 2 --delay 80 1
    title="確認" ;;
*) echo "unknown window: $which" >&2; exit 2 ;;
esac
target=$(window_named "$title")
sleep 0.5
import -window "$target" "$out"
echo "$out"
