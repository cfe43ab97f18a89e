#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds what the program needs (the executable and the archiver library)
# and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Ostrilo is a desktop program and needs a graphical display, but none is set (no DISPLAY or WAYLAND_DISPLAY)." >&2
    echo "Start it from a desktop session, or under a virtual one: xvfb-run -a tools/start.sh" >&2
    exit 1
fi
dir=$(tools/build.sh ostrilo unzip32 | tail -n 1)
exec "$dir/ostrilo" "$@"
