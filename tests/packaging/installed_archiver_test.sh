#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the build into a scratch prefix as the README tells a user to
# (stripped), checks that only what a user needs is there, and checks an
# archive with the installed ostrilo-unzip: it must reach the installed
# archiver library, and fail plainly once that library is gone.
#   installed_archiver_test.sh BUILD_DIR ARCHIVER_DIR_IN_PREFIX
set -euo pipefail

build=$1
archiver_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

cmake --install "$build" --prefix "$prefix" --strip >/dev/null
for file in bin/ostrilo bin/ostrilo-unzip "$archiver_dir/libunzip32.so" \
    share/applications/io.github.halgarth.Ostrilo.desktop \
    share/metainfo/io.github.halgarth.Ostrilo.metainfo.xml \
    share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/io.github.halgarth.Ostrilo.png \
    share/icons/hicolor/scalable/apps/io.github.halgarth.Ostrilo.svg \
    share/man/man1/ostrilo.1.gz; do
    [ -s "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
if [ -n "$(find "$prefix" -name libunzip32.so -not -path "$prefix/$archiver_dir/*")" ]; then
    echo "libunzip32.so was also installed outside $archiver_dir" >&2
    exit 1
fi
# Debian's changelog and lintian's overrides belong to the package alone.
for file in share/doc/ostrilo/changelog.Debian.gz share/lintian; do
    [ ! -e "$prefix/$file" ] || { echo "a user's install holds $file, which only the package needs" >&2; exit 1; }
done
for file in bin/ostrilo bin/ostrilo-unzip "$archiver_dir/libunzip32.so"; do
    sections=$(readelf --section-headers "$prefix/$file")
    if grep -q -e '\.symtab' -e '\.debug_info' <<<"$sections"; then
        echo "$file was installed with its symbols" >&2
        exit 1
    fi
done

# Run from elsewhere, with nothing of the build tree within reach.
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1], "w").writestr("dog.pac", b"x" * 100)' \
    "$scratch/snack.zip"
cd "$scratch"
unset LD_LIBRARY_PATH
out=$("$prefix/bin/ostrilo-unzip" --check "$scratch/snack.zip")
[ "$out" = accepted ] || { echo "the installed library did not accept the archive: $out" >&2; exit 1; }
listing=$("$prefix/bin/ostrilo-unzip" "-l \"$scratch/snack.zip\"")
grep -q 'dog\.pac' <<<"$listing" || { echo "the listing lacks dog.pac: $listing" >&2; exit 1; }

rm "$prefix/$archiver_dir/libunzip32.so"
status=0
"$prefix/bin/ostrilo-unzip" --check "$scratch/snack.zip" 2>/dev/null || status=$?
[ "$status" -eq 127 ] || { echo "without its library ostrilo-unzip gave $status, not 127" >&2; exit 1; }
echo "the installed ostrilo-unzip checked and listed an archive through the installed library"
