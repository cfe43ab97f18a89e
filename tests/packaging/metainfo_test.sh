#!/usr/bin/env bash
# The AppStream metainfo is valid, and every screenshot it names is one the
# repository carries in docs/.
#   metainfo_test.sh METAINFO DOCS_DIR
set -euo pipefail

metainfo=$1
docs=$2
appstreamcli validate --no-net "$metainfo"
images=$(grep -o '<image[^>]*>[^<]*</image>' "$metainfo" | sed 's|<image[^>]*>.*/docs/\(.*\)</image>|\1|')
[ -n "$images" ] || { echo "the metainfo names no screenshot" >&2; exit 1; }
for image in $images; do
    [ -s "$docs/$image" ] || { echo "the metainfo names docs/$image, which is missing" >&2; exit 1; }
done
