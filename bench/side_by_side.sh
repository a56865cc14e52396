#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tamrel and Geany side by side under a real X server: from exec to the file loaded,
# painted and idle, the peak resident memory (VmHWM), and Ctrl+S after one typed letter
# until the file is written and the program idle again, for batch files of 10 and 50 MB;
# a search for an absent word in 50 MB, from Return until the program is idle again; a
# line of 2,000,000 characters: open, Ctrl+End and a key at its end until idle, and the CPU
# share over 3 s while nothing happens with the caret at the line's end. With the view's
# line numbers and colours off and on (run_view): the same open, then Ctrl+End until idle,
# and one letter typed at the end until idle, with the peak memory after both.
# Usage: bench/side_by_side.sh PATH-TO-TAMREL [open|search|long|view|all]
#        (default all; ROUNDS=3; needs xvfb-run, openbox, xdotool and geany)
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi
tamrel=$(readlink -f "$1")
parts=${2:-all}
rounds=${ROUNDS:-3}
# A window manager gives the keyboard focus as a desktop does.
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 & wm=$!
  sleep 0.5
fi
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null' EXIT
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

# Waits until the process has used no CPU for 0.3 s; prints when its CPU time last grew.
# A program that is never idle for so long is given up on after 30 s.
idle_since() { # pid
  local pid=$1 ticks last=-1 still=0 at limit
  at=$(date +%s.%N)
  limit=$(( $(date +%s) + 30 ))
  while [ $still -lt 30 ] && [ "$(date +%s)" -lt $limit ]; do
    ticks=$(awk '{print $14 + $15}' /proc/$pid/stat)
    if [ "$ticks" = "$last" ]; then still=$((still + 1)); else still=0; last=$ticks; at=$(date +%s.%N); fi
    sleep 0.01
  done
  echo "$at"
}

# Starts the program on its file and waits until its window shows and it is idle; sets
# pid, window and the seconds that took (opened).
start_idle() { # command... -- title
  local title=${*: -1} cmd=("${@:1:$#-2}") begin
  begin=$(date +%s.%N)
  # A process group of its own: a program's own handling of SIGTERM then reaches no one else.
  setsid "${cmd[@]}" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --name "$title" >/dev/null 2>&1; do sleep 0.01; done
  opened=$(echo "$(idle_since $pid) - $begin" | bc)
  window=$(xdotool search --name "$title" | head -n 1)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  sleep 0.3
}

# Ends the program started last and waits until it has gone: killed, as a program with a
# changed document would ask before it ends.
stop_program() {
  kill -KILL "$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
}

# Seconds from the keys given until the program is idle again.
keys_until_idle() { # key...
  local begin
  begin=$(date +%s.%N)
  xdotool key --delay 0 "$@"
  echo "$(idle_since $pid) - $begin" | bc
}

# An absent word searched for from the text's start: Ctrl+F, the word, then Return timed.
search_absent() { # command... -- title
  trap - EXIT # runs in a command substitution: the folder stays
  start_idle "$@"
  xdotool key ctrl+f
  sleep 0.7
  xdotool type --delay 20 nirgends
  sleep 0.3
  printf '%.3f s' "$(keys_until_idle Return)"
  stop_program
}

# The long line: opened, Ctrl+End, a key at the end, and the CPU share over 3 s at rest.
long_line() { # command... -- title
  trap - EXIT
  local end key before after hz
  start_idle "$@"
  end=$(keys_until_idle ctrl+End)
  key=$(keys_until_idle x)
  sleep 0.5
  hz=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' /proc/$pid/stat)
  sleep 3
  after=$(awk '{print $14 + $15}' /proc/$pid/stat)
  printf 'open %.2f s, Ctrl+End %.3f s, key %.3f s, CPU at rest %.1f %%' "$opened" "$end" "$key" \
    "$(echo "($after - $before) * 100 / (3 * $hz)" | bc -l)"
  stop_program
}

geany_cmd=(geany --new-instance --no-session --no-plugins -c "$HOME/geany")

run_search() {
  local file="$work/SUCHE50.BAT"
  make_file 50000000 "$file"
  cat "$file" > /dev/null
  for round in $(seq 1 "$rounds"); do
    local t g
    t=$(search_absent "$tamrel" "$file" -- "SUCHE50.BAT - Tamrel")
    g=$(search_absent "${geany_cmd[@]}" "$file" -- "SUCHE50.BAT")
    echo "search for an absent word, 50 MB, round $round: Tamrel $t; Geany $g"
  done
}

run_long_line() {
  local file="$work/LANG.BAT"
  python3 - "$file" <<'PY'
import sys
# Letters and blanks that do not repeat, as in bench_long_line: a line that repeats itself
# would find its pieces measured before in Scintilla's cache.
line = bytearray(b'ECHO Zeile mit \xe4\xf6\xfc\xdf und Tab\t')
seed = 12345
while len(line) < 2000000:
    seed = (seed * 1103515245 + 12345) % 2**32
    letter = (seed >> 16) % 32
    line += bytes([97 + letter if letter < 26 else 32])
open(sys.argv[1], 'wb').write(line[:2000000])
PY
  for round in $(seq 1 "$rounds"); do
    local t g
    t=$(long_line "$tamrel" "$file" -- "LANG.BAT - Tamrel")
    g=$(long_line "${geany_cmd[@]}" "$file" -- "LANG.BAT")
    echo "one line of 2,000,000 characters, round $round: Tamrel $t; Geany $g"
  done
}

run() {
  for size in 10000000 50000000; do
    local file="$work/GROSS$((size / 1000000)).BAT"
    make_file $size "$file"
    cat "$file" > /dev/null # in the page cache for both
    for round in $(seq 1 "$rounds"); do
      local t g
      t=$(measure "$tamrel" "$file" -- "GROSS$((size / 1000000)).BAT - Tamrel")
      g=$(measure "${geany_cmd[@]}" "$file" -- "GROSS$((size / 1000000)).BAT")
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

case $parts in
  open) run ;;
  search) run_search ;;
  long) run_long_line ;;
  view) run_view ;;
  *) run; run_search; run_long_line; run_view ;;
esac
