#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# tools/build.sh refuses a build folder it may not write and names who owns
# it: root, the one who runs it, or another user. Root may write anywhere, so
# run by root the script runs as the unprivileged user `nobody`; an ordinary
# user cannot give a folder to another, so that case is staged only by root.
#   build_folder_owner_test.sh SOURCE_DIR
set -euo pipefail

scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
mkdir "$scratch/tools"
cp "$1/tools/build.sh" "$scratch/tools/"
if [ "$(id -u)" -eq 0 ]; then
    as_runner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    runner=nobody
else
    as_runner=()
    runner=$(id -un)
fi

# build.sh must refuse the build/ made before and say the text given, and
# blame root only when root owns it.
expect() { # CASE TEXT
    local out status=0
    out=$(cd "$scratch" && "${as_runner[@]}" tools/build.sh 2>&1) || status=$?
    if [ "$status" -ne 1 ] || ! grep -qF -- "$2" <<<"$out" ||
        { [ "$1" != root ] && grep -q root <<<"$out"; }; then
        printf '%s: expected "%s", got (exit %s):\n%s\n' "$1" "$2" "$status" "$out"
        exit 1
    fi
    rm -rf "$scratch/build"
}

ln -s / "$scratch/build"
expect root "build/ belongs to root, not to you: it was probably built with sudo or as root."

mkdir "$scratch/build"
[ "$runner" = "$(id -un)" ] || chown "$runner" "$scratch/build"
chmod 555 "$scratch/build"
expect yours "build/ is yours, but you may not write in it"

if [ "$(id -u)" -eq 0 ]; then
    mkdir "$scratch/build"
    chown daemon "$scratch/build"
    expect another "build/ belongs to daemon, not to you (nobody)"
fi
echo "build.sh named the owner of each build folder it could not write"
