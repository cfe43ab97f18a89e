#!/usr/bin/env bash
# Installs every package Ostrilo needs to build, test, benchmark and take
# screenshots, on Debian 12. Run as root or with sudo available.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang
    qt6-base-dev libzip-dev zlib1g-dev
    libgtest-dev libbenchmark-dev
    fonts-ipafont-gothic
    xvfb xauth x11-utils xdotool imagemagick
    hyperfine time zip unzip libarchive-tools python3 7zip
)

run() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

run apt-get update
run env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${packages[@]}"
