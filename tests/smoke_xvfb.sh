#!/usr/bin/env bash
# Starts the real program in a real X window under Xvfb, checks that its main window
# appears with the untitled title, and closes it through the window manager protocol.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WORK="$work"
mkdir -p "$work/config"
printf '0\r\n0\r\n\r\n@\r\n' > "$work/expected.ini"
printf '0\r\n0\r\n\r\n@\r\na fifth line is never read\r\n' > "$work/config/Tamrel.INI"
export XDG_CONFIG_HOME="$work/config"
cd "$work"
exec xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" & pid=$!
  for i in $(seq 1 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q "Unbenannt - Tamrel 1.0"; then found=1; break; fi
    sleep 0.1
  done
  if [ -z "${found:-}" ]; then echo "main window did not appear"; kill $pid; exit 1; fi
  echo "main window shown: Unbenannt - Tamrel 1.0"
  # Datei > Beenden through the keyboard: the real close request, which writes the
  # configuration file and ends the program.
  win=$(xdotool search --name "Unbenannt - Tamrel 1.0" | head -n 1)
  xdotool windowfocus --sync "$win"
  xdotool key --clearmodifiers alt+d
  sleep 0.3
  xdotool key b
  for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "program did not end"; kill $pid; exit 1; fi
  wait $pid
  echo "program ended through Datei > Beenden"
  cmp "$WORK/expected.ini" "$WORK/config/Tamrel.INI" || { echo "configuration not written"; exit 1; }
' smoke "$program"
