#!/usr/bin/env bash
# The real program under Xvfb: a whole path typed quickly into the open dialog and
# confirmed at once opens the file, and the keys that follow reach the main window (no
# completion list of the closed dialog is left open to take them): Datei > Beenden ends
# the program.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WORK="$work"
mkdir -p "$work/config" "$work/docs"
printf '0\r\n0\r\n\r\n@\r\n' > "$work/config/Tamrel.INI"
printf 'ECHO hallo\r\n' > "$work/docs/run.bat"
export XDG_CONFIG_HOME="$work/config"
cd "$work"
exec xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" & pid=$!
  for i in $(seq 1 100); do
    win=$(xdotool search --name "Unbenannt - Tamrel 1.0" 2>/dev/null | head -n 1) && [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "${win:-}" ] || { echo "main window did not appear"; kill $pid; exit 1; }
  xdotool windowfocus --sync "$win"
  xdotool key --clearmodifiers ctrl+o
  for i in $(seq 1 50); do xdotool search --name "^Öffnen$" >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 0.5
  xdotool type --delay 15 "$WORK/docs/run.bat"
  xdotool key Return
  for i in $(seq 1 50); do xdotool search --name "run.bat - Tamrel 1.0" >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool search --name "run.bat - Tamrel 1.0" >/dev/null || { echo "file not opened"; kill $pid; exit 1; }
  echo "opened: run.bat - Tamrel 1.0"
  sleep 1.5 # time for a late completion list to appear
  win=$(xdotool search --name "run.bat - Tamrel 1.0" | head -n 1)
  xdotool windowfocus --sync "$win" || true
  xdotool key --clearmodifiers alt+d
  sleep 0.3
  xdotool key b
  for i in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "keys after Open did not reach the main window"; kill $pid; exit 1; fi
  wait $pid
  echo "program ended through Datei > Beenden after Open"
' smoke "$program"
