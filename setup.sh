#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks and builds Tamrel into build/.
#   ./setup.sh run       set up, build and start the program
#   ./setup.sh test      set up, build and run every test, then the fuzz targets
#   ./setup.sh package   set up, build and write the Debian package build/tamrel_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake g++ qt6-base-dev libxcb1-dev qt6-translations-l10n libqscintilla2-qt6-dev xterm dosbox)
# the package's library lookup (dpkg-shlibdeps), which CPack runs through "file"
if [ "${1:-}" = test ] || [ "${1:-}" = package ]; then
  packages+=(dpkg-dev file)
fi
if [ "${1:-}" = test ]; then
  packages+=(xvfb xauth x11-utils xdotool cups poppler-utils nasm clang libclang-rt-14-dev)
  # the desktop's file types and default programs, asked by the installation test
  packages+=(shared-mime-info xdg-utils desktop-file-utils libglib2.0-bin libfile-mimeinfo-perl)
  # the package test's checkers
  packages+=(lintian appstream man-db)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then apt=(apt-get); else apt=(sudo apt-get); fi
  "${apt[@]}" update
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

case "${1:-}" in
  run)  exec build/tamrel ;;
  test)
    (cd build && ctest --output-on-failure -j"$(nproc)")
    exec fuzz/run.sh ;;
  package)
    cd build && exec cpack -G DEB ;;
  "")   ;;
  *)    echo "usage: $0 run|test|package" >&2; exit 2 ;;
esac
