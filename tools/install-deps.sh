#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs every package Ostrilo needs to build, test, package, benchmark and
# take screenshots, on Debian 12. Run as root or as a user who may use sudo.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang ccache
    qt6-base-dev libzip-dev zlib1g-dev libsqlite3-dev libuchardet-dev
    qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
    libgtest-dev libbenchmark-dev
    fonts-ipafont-gothic
    xvfb xauth x11-utils xdotool imagemagick openbox
    dbus dbus-daemon at-spi2-core python3-pyatspi
    hyperfine time zip unzip libarchive-tools python3 7zip
    file desktop-file-utils appstream lintian reuse git
)

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null && sudo true; then
    as_root=(sudo)
else
    cat >&2 <<MSG
Installing packages needs root, and you are not root and cannot use sudo
(it is missing, or you are not allowed to use it). Either
  - run this script as root:  su - -c '$(realpath "$0")'
  - or ask the machine's administrator to install these packages:
    ${packages[*]}
Then build and start Ostrilo as yourself (tools/start.sh), not as root.
MSG
    exit 1
fi

"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${packages[@]}"
