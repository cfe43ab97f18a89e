#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# "ostrilo --history" and "ostrilo --undo N" as a user runs them in a terminal
# with no display: two real runs recorded in a journal of a throw-away data
# folder, then the history printed, a run taken back (and asked again), a run
# that cannot be taken back whole, a run that does not exist, and an output
# that cannot be written; before any run, a history with nothing in it.
#   journal_commands_cli.sh OSTRILO RECORD_RUN
set -euo pipefail
ostrilo=$1
record_run=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME=$scratch/data HOME=$scratch/home
export QT_QPA_PLATFORM=xcb DISPLAY= WAYLAND_DISPLAY=
mkdir -p "$scratch/home" "$scratch/PostPet" "$scratch/store"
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
for name, entries in {'a.zip': {'dog.pac': b'dog-1'},
                      'b.zip': {'dog.pac': b'dog-2', 'bird.pxr': b'bird'}}.items():
    with zipfile.ZipFile(name, 'w') as z:
        for entry, data in entries.items():
            z.writestr(entry, data)
PY
# No journal yet: there are no runs, and asking creates nothing.
run --history
[ "$status" = 0 ] || fail "--history without a journal exited with $status: $(cat err.txt)"
[ "$(cat out.txt)" = "履歴に解凍の記録はありません" ] || fail "--history without a journal: $(cat out.txt)"
[ ! -e "$XDG_DATA_HOME" ] || fail "--history created $(find "$XDG_DATA_HOME")"

"$record_run" PostPet store a.zip
"$record_run" PostPet store b.zip
snack=PostPet/おやつ/dog.pac

run --history
[ "$status" = 0 ] || fail "--history exited with $status: $(cat err.txt)"
# Newest first, each run's number first, then its files indented.
grep -Eq '^[0-9]+  [0-9]{4}/[0-9]{2}/[0-9]{2} [0-9:]{8}  b\.zip$' <(sed -n 1p out.txt) || fail "first line: $(sed -n 1p out.txt)"
[ "$(sed -n 2,4p out.txt)" = "    おやつ/dog.pac  置換
    store/dog.pac  置換
    エキストラゲスト/bird.pxr  新規" ] || fail "files of the newer run: $(cat out.txt)"
grep -Eq '^[0-9]+  .*  a\.zip$' <(sed -n 5p out.txt) || fail "older run: $(sed -n 5p out.txt)"
[ "$(wc -l <out.txt)" = 7 ] || fail "history has $(wc -l <out.txt) lines: $(cat out.txt)"
newer=$(sed -n '1s/ .*//p' out.txt)
older=$(sed -n '5s/ .*//p' out.txt)
[ "$newer" -gt "$older" ] || fail "run numbers $newer and $older do not grow with time"

# The newer run taken back whole: its file as before, its new file gone.
run --undo "$newer"
[ "$status" = 0 ] || fail "--undo $newer exited with $status: $(cat out.txt err.txt)"
[ "$(cat "$snack")" = dog-1 ] || fail "the snack was not put back"
[ ! -e PostPet/エキストラゲスト/bird.pxr ] || fail "the new guest was not removed"
grep -q "おやつ/dog.pac: 元に戻しました$" out.txt || fail "undo output: $(cat out.txt)"
[ "$(tail -n 1 out.txt)" = "元に戻しました" ] || fail "undo summary: $(cat out.txt)"

# Asked again, it says once that it was done before.
run --undo "$newer"
[ "$status" = 0 ] || fail "--undo $newer again exited with $status"
[ "$(cat out.txt)" = "$newer 番の解凍は既に元に戻してあります" ] || fail "undo again: $(cat out.txt)"

# A file the user changed since the older run is left, and the exit says so.
echo mine >"$snack"
run --undo "$older"
[ "$status" = 1 ] || fail "--undo $older with a changed file exited with $status"
[ "$(cat "$snack")" = mine ] || fail "the changed file was touched"
grep -q "おやつ/dog.pac: 解凍の後で変更されているため、そのままにしました$" out.txt || fail "undo output: $(cat out.txt)"
[ ! -e store/dog.pac ] || fail "the unchanged store copy was not removed"

# No such run.
run --undo 999999
[ "$status" = 1 ] || fail "--undo of a missing run exited with $status"
grep -q '^ostrilo: ' err.txt || fail "no message for a missing run: $(cat out.txt err.txt)"

# An output that cannot be written is a failure, and said where it can be.
status=0
"$ostrilo" --history >/dev/full 2>err.txt || status=$?
[ "$status" = 1 ] || fail "--history to a full disk exited with $status"
grep -q '^ostrilo: 出力を書き込めません' err.txt || fail "no message for a failed output: $(cat err.txt)"

# A bad number is a usage error.
run --undo x
[ "$status" = 2 ] || fail "--undo x exited with $status"
# In the session's language, whichever it is.
grep -Eq '^ostrilo: --undo (needs a run number|には --history が表示する回の番号)' err.txt || fail "usage error: $(cat err.txt)"
echo ok
