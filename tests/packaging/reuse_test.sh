#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Every file of the source tree states its copyright and licence (reuse lint).
# reuse leaves out what .gitignore names only inside a git checkout, so the
# lint runs on a copy of the files git would see, made with a throw-away
# index: the same files in a clone and in a plain unpacked tree, and never the
# build folders, whatever their names.
#   reuse_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

source_dir=$(realpath "$1")
build_dir=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

list=(git --git-dir="$scratch/index.git" --work-tree="$source_dir" ls-files -z --others --exclude-standard)
case "$build_dir/" in
"$source_dir"/*) list+=(--exclude="/${build_dir#"$source_dir"/}/") ;;
esac
git init --quiet --bare "$scratch/index.git"
mkdir "$scratch/tree"
(cd "$source_dir" && "${list[@]}" | xargs -0 -r cp --parents --no-dereference -t "$scratch/tree")
cd "$scratch/tree"
# reuse's worker pool needs POSIX semaphores (/dev/shm), which a container or
# chroot may not offer to a user; the tree is small enough for one process.
reuse --no-multiprocessing lint
