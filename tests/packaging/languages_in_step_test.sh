#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The desktop entry, the metainfo and the manual pages say the same in
# English and in Japanese: every English name, comment, caption, paragraph
# and screenshot has its Japanese twin, and both manual pages have the same
# sections and options.
#   languages_in_step_test.sh DESKTOP_ENTRY METAINFO MANUAL_PAGE JAPANESE_MANUAL_PAGE
set -euo pipefail

desktop=$1
metainfo=$2
manual=$3
japanese_manual=$4
status=0
complain() { echo "$*" >&2; status=1; }

for key in Name GenericName Comment Keywords; do
    [ "$(grep -c "^$key=" "$desktop")" -eq 1 ] && [ "$(grep -c "^$key\[ja\]=" "$desktop")" -eq 1 ] ||
        complain "$(basename "$desktop"): $key needs one English and one Japanese ($key[ja]) line"
done

for tag in name summary p caption image; do
    english=$(grep -c "<$tag>" "$metainfo" || true)
    japanese=$(grep -c "<$tag xml:lang=\"ja\">" "$metainfo" || true)
    [ "$english" -eq "$japanese" ] ||
        complain "$(basename "$metainfo"): $english <$tag> in English but $japanese in Japanese"
done

options() { grep -o '\\-\\-[a-z][a-z-]*' "$1" | sort -u; }
sections() { grep -c '^\.SH' "$1"; }
if [ "$(options "$manual")" != "$(options "$japanese_manual")" ]; then
    complain "the manual pages name different options:"
    diff <(options "$manual") <(options "$japanese_manual") >&2 || true
fi
[ "$(sections "$manual")" -eq "$(sections "$japanese_manual")" ] ||
    complain "$(basename "$manual") has $(sections "$manual") sections, $(basename "$japanese_manual") $(sections "$japanese_manual")"
exit "$status"
