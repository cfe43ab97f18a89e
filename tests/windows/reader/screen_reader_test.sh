#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Gives the screen reader test what a blind user's desktop has: an X display
# with a window manager and a D-Bus session, whose accessibility bus AT-SPI
# starts on demand. Everything is private to this run and ended with it.
#   screen_reader_test.sh OSTRILO ja|en
set -euo pipefail
here=$(dirname "$(realpath "$0")")
program=$(realpath "$1")
language=$2

scratch=$(mktemp -d)
pids=()
# The window manager ends before the display it runs on.
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT
# Nothing of the user's: the window manager's and the test's own files go
# here too.
export XDG_RUNTIME_DIR=$scratch/runtime HOME=$scratch/home TMPDIR=$scratch
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"

# Xvfb names the display it found free once it listens.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$scratch/display")
unset WAYLAND_DISPLAY

# A window manager gives the windows the focus as a desktop would.
openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done

timeout 240 dbus-run-session -- /usr/bin/python3 "$here/screen_reader_test.py" "$program" "$language"
