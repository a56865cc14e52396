#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what a fresh Debian 12 machine lacks and builds Tamrel into build/.
#   ./setup.sh           set up and build
#   ./setup.sh run       set up, build and start the program
#   ./setup.sh test      set up, build and run every test (warnings are errors), the tests
#                        again on a build with AddressSanitizer and UndefinedBehaviorSanitizer
#                        (build-sanitize/), then the fuzz targets
#   ./setup.sh package   set up, build and write the Debian package build/tamrel_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")"

command=${1:-}
case "$command" in
  ""|run|test|package) ;;
  *) echo "usage: $0 [run|test|package]" >&2; exit 2 ;;
esac

packages=(cmake g++ nasm qt6-base-dev libxcb1-dev qt6-translations-l10n libqscintilla2-qt6-dev xterm dosbox)
# the package's library lookup (dpkg-shlibdeps), which CPack runs through "file"
if [ "$command" = test ] || [ "$command" = package ]; then
  packages+=(dpkg-dev file)
fi
if [ "$command" = test ]; then
  packages+=(xvfb xauth x11-utils xdotool cups poppler-utils clang libclang-rt-14-dev)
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

warnings_as_errors=OFF
[ "$command" = test ] && warnings_as_errors=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMREL_WARNINGS_AS_ERRORS=$warnings_as_errors
cmake --build build -j"$(nproc)"

# The tests once more on a build with the sanitizers: any ASan or UBSan report, or a leak
# of ours, fails the test it happens in. The package test needs the plain build's program.
sanitizer_pass() {
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTAMREL_SANITIZE=ON -DTAMREL_WARNINGS_AS_ERRORS=ON
  cmake --build build-sanitize -j"$(nproc)"
  (cd build-sanitize &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --output-on-failure -j"$(nproc)" -E '^tst_package$')
}

case "$command" in
  run)  exec build/tamrel ;;
  test)
    (cd build && ctest --output-on-failure -j"$(nproc)")
    sanitizer_pass
    exec fuzz/run.sh ;;
  package)
    cd build && exec cpack -G DEB ;;
esac
