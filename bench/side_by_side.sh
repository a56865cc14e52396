#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tamrel and Geany side by side under a real X server: from exec to the file loaded,
# painted and idle, the peak resident memory (VmHWM), and Ctrl+S after one typed letter
# until the file is written and the program idle again, for batch files of 10 and 50 MB.
# With the view's line numbers and colours off and on (run_view): the same open, then
# Ctrl+End until idle, and one letter typed at the end until idle, with the peak memory
# after both.
# Usage: bench/side_by_side.sh PATH-TO-TAMREL [view]   (needs xvfb-run, xdotool and geany;
#        "view" runs the rows with line numbers and colours alone)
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
# Seconds until the process with this pid has used no CPU for 0.3 s, counted from $2.
settle() { # pid start
  local pid=$1 start=$2 ticks last=-1 still=0 end
  end=$(date +%s.%N)
  while [ $still -lt 30 ]; do
    ticks=$(awk '{print $14 + $15}' /proc/$pid/stat)
    if [ "$ticks" = "$last" ]; then still=$((still + 1)); else still=0; last=$ticks; end=$(date +%s.%N); fi
    sleep 0.01
  done
  echo "$end - $start" | bc
}

# Open until painted and idle, Ctrl+End until idle, a letter at the end until idle, VmHWM.
measure_view() { # command... -- title
  local title=${*: -1} cmd=("${@:1:$#-2}")
  local start pid open window toend key hwm
  start=$(date +%s.%N)
  "${cmd[@]}" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --name "$title" >/dev/null 2>&1; do sleep 0.01; done
  open=$(settle $pid "$start")
  window=$(xdotool search --name "$title" | head -n 1)
  xdotool windowfocus --sync "$window"
  start=$(date +%s.%N)
  xdotool key ctrl+End
  toend=$(settle $pid "$start")
  start=$(date +%s.%N)
  xdotool type x
  key=$(settle $pid "$start")
  hwm=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
  # The letter is unsaved: a plain kill would ask whether to save it.
  kill -9 $pid; wait $pid 2>/dev/null || true
  printf 'open %.2f s, Ctrl+End %.2f s, key %.3f s, %d MB' "$open" "$toend" "$key" $((hwm / 1024))
}

view_settings() { # line numbers, colours: true or false
  mkdir -p "$XDG_CONFIG_HOME/Tamrel"
  printf '[Ansicht]\nFarbigeHervorhebung=%s\nZeilennummern=%s\n' "$2" "$1" > "$XDG_CONFIG_HOME/Tamrel/Ansicht.conf"
}

run_view() {
  local file="$work/GROSS50.BAT"
  make_file 50000000 "$file"
  cp "$file" "$work/gross50.bat"
  cat "$file" "$work/gross50.bat" > /dev/null
  for round in 1 2 3; do
    local off on g
    view_settings false false
    off=$(measure_view "$tamrel" "$file" -- "GROSS50.BAT - Tamrel")
    view_settings true true
    on=$(measure_view "$tamrel" "$file" -- "GROSS50.BAT - Tamrel")
    # Geany shows line numbers by default, and colours a batch file by its name's
    # extension, in small letters only.
    g=$(measure_view geany --new-instance --no-session --no-plugins "$work/gross50.bat" -- "gross50.bat")
    echo "50 MB, round $round: Tamrel view off $off; Tamrel line numbers and colours $on; Geany $g"
  done
  rm -f "$XDG_CONFIG_HOME/Tamrel/Ansicht.conf"
}

if [ "${2:-}" != view ]; then run; fi
run_view
