#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The manual page reads as plain words once formatted: a font macro given
# what another one takes leaves a blank before a comma on the page. Each
# TEXT must be on the formatted page as it is given.
#   manual_page_test.sh PAGE [TEXT...]
set -euo pipefail

page=$(groff -man -Tutf8 -P-cbou -ww "$1")
shift
status=0
if grep -n ' [,;]' <<<"$page"; then
    echo "a blank before a comma on the formatted page (lines above)" >&2
    status=1
fi
for text in "$@"; do
    grep -qF -- "$text" <<<"$page" || { echo "not on the page: $text" >&2; status=1; }
done
exit $status
