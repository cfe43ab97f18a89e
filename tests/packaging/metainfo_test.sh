#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The AppStream metainfo is valid as this build wrote it, and as a packager
# would get it with and without the addresses: with them it names the home
# page and screenshots the repository carries in docs/, without them neither.
#   metainfo_test.sh BUILT_METAINFO TEMPLATE WRITER_SCRIPT DOCS_DIR
set -euo pipefail

built=$1
template=$2
writer=$3
docs=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

appstreamcli validate --no-net "$built"

base=https://example.org/ostrilo/pictures
cmake -DTEMPLATE="$template" -DOUTPUT="$scratch/with.xml" -DHOMEPAGE=https://example.org/ostrilo \
    -DSCREENSHOT_BASE_URL="$base" -P "$writer"
appstreamcli validate --no-net "$scratch/with.xml"
grep -q '<url type="homepage">https://example.org/ostrilo</url>' "$scratch/with.xml" ||
    { echo "given a home page, the metainfo does not name it" >&2; exit 1; }
images=$(sed -n 's|.*<image[^>]*>\(.*\)</image>.*|\1|p' "$scratch/with.xml")
[ -n "$images" ] || { echo "given a screenshot address, the metainfo names no screenshot" >&2; exit 1; }
for image in $images; do
    name=${image#"$base/"}
    [ "$name" != "$image" ] || { echo "screenshot $image is not under $base/" >&2; exit 1; }
    [ -s "$docs/$name" ] || { echo "the metainfo names docs/$name, which is missing" >&2; exit 1; }
done

cmake -DTEMPLATE="$template" -DOUTPUT="$scratch/without.xml" -P "$writer"
appstreamcli validate --no-net "$scratch/without.xml"
if grep -E '<url|<screenshot|@' "$scratch/without.xml"; then
    echo "without addresses, the metainfo still names one (above)" >&2
    exit 1
fi
