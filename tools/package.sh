#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Debian package build/ostrilo_1.12-1_amd64.deb from the plain
# build and checks it with lintian, which must report no error.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=$(tools/build.sh | tail -n 1)
(cd "$dir" && cpack -G DEB) >&2
deb=$(ls "$dir"/ostrilo_*_amd64.deb)
lintian --fail-on error --info "$deb" >&2
echo "$deb"
