#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Configures and builds one configuration: plain (build/) or, with
# --sanitize, AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/).
# Names after the options build only those targets. Progress and the
# compiler's messages go to stderr, so a caller that reads the folder name
# from stdout still shows them; the last line on stdout is the build folder.
#   tools/build.sh [--sanitize|--fuzz] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
targets=()
for arg in "$@"; do
    case "$arg" in
    --sanitize) dir=build-asan; flags=(-DCMAKE_BUILD_TYPE=Debug -DOSTRILO_SANITIZE=ON) ;;
    --fuzz) dir=build-fuzz; flags=(-DCMAKE_BUILD_TYPE=Debug -DOSTRILO_SANITIZE=ON -DOSTRILO_FUZZERS=ON
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
    -*) echo "usage: $0 [--sanitize|--fuzz] [TARGET...]" >&2; exit 2 ;;
    *) targets+=("$arg") ;;
    esac
done
if command -v ccache >/dev/null; then
    flags+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

if [ -e "$dir" ] && [ ! -w "$dir" ]; then
    owner=$(stat -L -c %u "$dir")
    if [ "$owner" -eq 0 ]; then
        echo "$dir/ belongs to root, not to you: it was probably built with sudo or as root." >&2
        echo "Remove it (sudo rm -rf $dir) and build again as the user who runs Ostrilo." >&2
    elif [ "$owner" -eq "$(id -u)" ]; then
        echo "$dir/ is yours, but you may not write in it ($(stat -L -c %A "$dir"))." >&2
        echo "Give yourself the right to (chmod -R u+w $dir) or remove it, and build again." >&2
    else
        name=$(getent passwd "$owner" | cut -d: -f1) || true
        who=${name:-"the user with id $owner"}
        echo "$dir/ belongs to $who, not to you ($(id -un 2>/dev/null || id -u)): $who built in it." >&2
        echo "Build as $who, or have $dir/ removed (sudo rm -rf $dir) and build again as yourself." >&2
    fi
    exit 1
fi

echo "Configuring $dir/ ..." >&2
if ! log=$(cmake -S . -B "$dir" -G Ninja "${flags[@]}" 2>&1); then
    printf '%s\n' "$log" >&2
    echo "Configuring $dir/ failed (messages above)." >&2
    exit 1
fi
build=(cmake --build "$dir")
[ ${#targets[@]} -eq 0 ] || build+=(--target "${targets[@]}")
if ! "${build[@]}" >&2; then
    echo "Building in $dir/ failed (the compiler's messages are above)." >&2
    exit 1
fi
echo "$dir"
