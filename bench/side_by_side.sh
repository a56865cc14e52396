#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tamrel and Geany side by side under a real X server: from exec to the file loaded,
# painted and idle, the peak resident memory (VmHWM), and Ctrl+S after one typed letter
# until the file is written and the program idle again, for batch files of 10 and 50 MB.
# Usage: bench/side_by_side.sh PATH-TO-TAMREL     (needs xvfb-run, xdotool and geany)
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi
tamrel=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" HOME="$work/home"
mkdir -p "$XDG_CONFIG_HOME" "$HOME"
printf '0\r\n0\r\n\r\n@\r\n' > "$XDG_CONFIG_HOME/Tamrel.INI"

make_file() { # bytes name: lines of 38 characters and CR LF
  python3 - "$1" "$2" <<'PY'
import sys
line = b'ECHO Zeile mit \xe4\xf6\xfc\xdf und Tab\tABCDEFGHIJKLMNOP'[:38] + b'\r\n'
open(sys.argv[2], 'wb').write(line * (int(sys.argv[1]) // len(line)))
PY
}

# Seconds from exec until a window titled $2 is shown and the process has used no CPU
# for 0.3 s; then its VmHWM in MB.
measure() { # command... -- title
  local title=${*: -1} cmd=("${@:1:$#-2}")
  local start start_open end pid ticks last still=0
  start_open=$(date +%s.%N)
  "${cmd[@]}" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --name "$title" >/dev/null 2>&1; do sleep 0.01; done
  last=-1
  while [ $still -lt 30 ]; do
    ticks=$(awk '{print $14 + $15}' /proc/$pid/stat)
    if [ "$ticks" = "$last" ]; then still=$((still + 1)); else still=0; last=$ticks; end=$(date +%s.%N); fi
    sleep 0.01
  done
  local hwm
  hwm=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
  local window file=${cmd[-1]} before saved
  window=$(xdotool search --name "$title" | head -n 1)
  xdotool windowfocus --sync "$window" key ctrl+End type x
  sleep 0.5
  before=$(stat -c %Y.%y "$file")
  start=$(date +%s.%N)
  xdotool key ctrl+s
  until [ "$(stat -c %Y.%y "$file")" != "$before" ]; do sleep 0.005; done
  last=-1 still=0
  while [ $still -lt 30 ]; do
    ticks=$(awk '{print $14 + $15}' /proc/$pid/stat)
    if [ "$ticks" = "$last" ]; then still=$((still + 1)); else still=0; last=$ticks; saved=$(date +%s.%N); fi
    sleep 0.01
  done
  kill $pid; wait $pid 2>/dev/null || true
  printf '%.2f s, %d MB, save %.2f s' "$(echo "$end - $start_open" | bc)" $((hwm / 1024)) "$(echo "$saved - $start" | bc)"
}

run() {
  for size in 10000000 50000000; do
    local file="$work/GROSS$((size / 1000000)).BAT"
    make_file $size "$file"
    cat "$file" > /dev/null # in the page cache for both
    for round in 1 2 3; do
      local t g
      t=$(measure "$tamrel" "$file" -- "GROSS$((size / 1000000)).BAT - Tamrel")
      g=$(measure geany --new-instance --no-session --no-plugins "$file" -- "GROSS$((size / 1000000)).BAT")
      echo "$((size / 1000000)) MB, round $round: Tamrel $t; Geany $g"
    done
  done
}
run
