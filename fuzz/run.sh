#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang into build-fuzz/ and runs each of them for a bounded
# time (FUZZ_SECONDS, 20 by default), all at once; an input that takes over 10 s counts
# as a hang. The seed corpus is copied to a scratch
# folder, so the committed one does not grow. A crash or a broken property fails the run;
# the input that caused it is kept in build-fuzz/artifacts/ and printed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (Debian: apt-get install clang libclang-rt-14-dev)" >&2
  exit 1
fi
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j"$(nproc)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rm -rf build-fuzz/artifacts
mkdir -p build-fuzz/artifacts

targets=()
for corpus in fuzz/corpus/*/; do
  targets+=("$(basename "$corpus")")
done

declare -A pids
for target in "${targets[@]}"; do
  cp -r "fuzz/corpus/$target" "$scratch/$target"
  build-fuzz/"$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/artifacts/$target-" "$scratch/$target" >"$scratch/$target.log" 2>&1 &
  pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  if wait "${pids[$target]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$target.log")
    echo "fuzz: $target passed, $runs inputs in $seconds s"
  else
    failed=1
    echo "fuzz: $target FAILED" >&2
    tail -n 40 "$scratch/$target.log" >&2
    for input in build-fuzz/artifacts/"$target"-*; do
      [ -e "$input" ] || continue
      echo "fuzz: input $input:" >&2
      od -A d -c "$input" | head -n 20 >&2
    done
  fi
done
exit "$failed"
