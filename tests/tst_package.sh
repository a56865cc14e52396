#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the existing build (cpack, as ./setup.sh package does) and
# checks it without installing it: its fields, its files, the program unpacked from it, its
# manual pages, icons and desktop files, and what lintian and the desktop's validators say.
#   tst_package.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 source=$2 version=$3

tools=(cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate man file)
missing=()
for tool in "${tools[@]}"; do command -v "$tool" >/dev/null || missing+=("$tool"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "not installed: ${missing[*]} (./setup.sh test installs them)"
  # CI runs as root and has every tool: there a missing one is a fault of the set-up.
  [ "$(id -u)" -eq 0 ] && exit 1 || exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb="$work/out/tamrel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work/out"; echo "FAIL: no package $deb"; exit 1; }
echo "built $(basename "$deb")"

# The fields.
field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {
  local value
  value=$(field "$1")
  [ "$value" = "$2" ] || fail "$1 is \"$value\", not \"$2\""
}
expect_field Package tamrel
expect_field Section editors
expect_field Version "$version"
expect_field Recommends "dosbox, xterm | x-terminal-emulator"
expect_field Suggests cups
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqscintilla2-qt6-15 qt6-translations-l10n; do
  [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] \
    || fail "Depends does not name $library: $depends"
done
description=$(field Description)
synopsis=$(head -n 1 <<< "$description")
long=$(tail -n +2 <<< "$description")
[ -n "$synopsis" ] && [ -n "$long" ] || fail "Description lacks its synopsis or its long text"
grep -qiF -- "$synopsis" <<< "$long" && fail "the long description repeats the synopsis"

# The files, exactly.
metainfo=$(cd "$source/resources" && ls -- *.metainfo.xml)
cat > "$work/expected" <<EOF
usr/bin/tamrel
usr/share/applications/tamrel.desktop
usr/share/doc/tamrel/changelog.gz
usr/share/doc/tamrel/copyright
usr/share/icons/hicolor/128x128/apps/tamrel.png
usr/share/icons/hicolor/16x16/apps/tamrel.png
usr/share/icons/hicolor/256x256/apps/tamrel.png
usr/share/icons/hicolor/32x32/apps/tamrel.png
usr/share/icons/hicolor/48x48/apps/tamrel.png
usr/share/icons/hicolor/64x64/apps/tamrel.png
usr/share/icons/hicolor/scalable/apps/tamrel.svg
usr/share/man/de/man1/tamrel.1.gz
usr/share/man/man1/tamrel.1.gz
usr/share/metainfo/$metainfo
usr/share/mime/packages/tamrel.xml
usr/share/tamrel/Tamrel.hlp
EOF
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | LC_ALL=C sort > "$work/files"
diff -u "$work/expected" "$work/files" || fail "the package's files differ from the list above"

root="$work/root"
dpkg-deb --extract "$deb" "$root"
share="$root/usr/share"

# The program from the package: the same version as the package, and stripped.
shown=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/tamrel" --version) || fail "tamrel --version failed"
[ "$shown" = "Tamrel $version" ] || fail "tamrel --version shows \"$shown\", the package is $version"
file "$root/usr/bin/tamrel" | grep -q ', stripped' || fail "the program is not stripped"

# The history and the software centres' description begin with this version.
changelog=$(gzip -dc "$share/doc/tamrel/changelog.gz" | head -n 1)
[[ "$changelog" == "tamrel ($version) "* ]] || fail "the changelog begins with \"$changelog\""
grep -m 1 '<release ' "$share/metainfo/$metainfo" | grep -qF "version=\"$version\"" \
  || fail "the AppStream description's latest release is not $version"

# The manual pages read without a warning and name what they must.
for page in man/man1/tamrel.1.gz man/de/man1/tamrel.1.gz; do
  text=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$share/$page" 2> "$work/man.err") || fail "man -l $page"
  [ -s "$work/man.err" ] && { cat "$work/man.err"; fail "man warns about $page"; }
  for word in "tamrel --check" "--interpreter=NAME" "--help" "--version" "Tamrel $version" \
              "~/.config/Tamrel.INI" "~/.local/share/tamrel/dos" "x-terminal-emulator" "dosbox(1)"; do
    grep -qF -- "$word" <<< "$text" || fail "$page does not mention $word"
  done
done
MANWIDTH=80 man -l "$share/man/de/man1/tamrel.1.gz" 2>/dev/null | grep -q '^BEZEICHNUNG' \
  || fail "the German manual page is not German"

# Icons at the size their folder names.
for size in 16 32 48 64 128 256; do
  file "$share/icons/hicolor/${size}x${size}/apps/tamrel.png" | grep -qF "PNG image data, $size x $size," \
    || fail "the ${size}x${size} icon is not a PNG of that size"
done

# The validators.
desktop-file-validate "$share/applications/tamrel.desktop" > "$work/desktop.log" 2>&1 \
  || { cat "$work/desktop.log"; fail "desktop-file-validate"; }
grep -E ': (error|warning): ' "$work/desktop.log" && fail "desktop-file-validate warns"
appstreamcli validate --no-net "$share/metainfo/$metainfo" > "$work/appstream.log" 2>&1 \
  || { cat "$work/appstream.log"; fail "appstreamcli validate"; }
# The whole tree: the description names the desktop entry that the package brings.
appstreamcli validate-tree --no-net "$root" > "$work/appstream.log" 2>&1 \
  || { cat "$work/appstream.log"; fail "appstreamcli validate-tree"; }
lintian --fail-on error,warning "$deb" > "$work/lintian.log" 2>&1 \
  || { cat "$work/lintian.log"; fail "lintian reports errors or warnings"; }

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package checked: fields, $(wc -l < "$work/files") files, program, manual pages, icons, validators, lintian"
