#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ source and header, CMake file and shell script of the project names its
# licence in its first lines (after a "#!" line), and the licence's text is in the tree.
set -euo pipefail
cd "$1"
[ -s COPYING ] || { echo "COPYING is missing"; exit 1; }
missing=0
while IFS= read -r -d '' file; do
  if ! head -n 2 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later'; then
    echo "no licence line: $file"
    missing=1
  fi
done < <(find app core platform ui tests bench fuzz cmake resources \
           \( -path tests/fixtures -o -path fuzz/corpus \) -prune -o -type f \
           \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name CMakeLists.txt -o -name '*.cmake' \) -print0
         printf '%s\0' CMakeLists.txt setup.sh .ci/run)
exit "$missing"
