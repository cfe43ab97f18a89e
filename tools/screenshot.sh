#!/usr/bin/env bash
# Starts the real program under Xvfb with a throw-away home and settings
# folder and writes a PNG of the main window.
#   tools/screenshot.sh OUT.png [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "$1")
dir=${2:-build}
exe="$PWD/$dir/ostrilo"
[ -x "$exe" ] || { echo "no $exe: build first (tools/build.sh)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'kill "${app:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/downloads"
for name in snack-pack.zip rooms.zip treasure.lzh readme.txt; do : >"$scratch/downloads/$name"; done

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp &
xvfb=$!
export DISPLAY=$display HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$scratch/downloads" && exec "$exe") &
app=$!

window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Ostrilo$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the main window did not appear" >&2; exit 1; }
sleep 0.5
import -window "$window" -frame "$out"
echo "$out"
