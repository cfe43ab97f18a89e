#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Replays a corpus with /dev/shm unusable, as a chroot or container may leave
# it: a read-only tmpfs over it, in a user and mount namespace of the test's
# own. Skipped (77) where no such namespace can be made, as in many
# containers.
#   replay_without_shm.sh REPLAY CORPUS...
set -euo pipefail

if ! unshare --map-root-user --mount true 2>/dev/null; then
    echo "no user and mount namespace can be made here: skipped"
    exit 77
fi
# shellcheck disable=SC2016 # expanded by the inner shell
exec unshare --map-root-user --mount sh -c 'mount -t tmpfs -o ro tmpfs /dev/shm && exec "$@"' sh "$@"
