#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program in a real X window under Xvfb and checks that its main window
# appears with the untitled title. A whole path typed quickly into the open dialog and
# confirmed at once opens the file, and the keys that follow still reach the main window
# (no completion list of the closed dialog is left open to take them). A name typed key by
# key in the dialog's folder, with its completion list open, and Enter: the file opens and
# the next letter goes into the editor, which Ctrl+S then saves. Datei > Beenden ends the
# program and writes the configuration.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WORK="$work"
mkdir -p "$work/config" "$work/docs"
printf '0\r\n0\r\n\r\n@\r\n' > "$work/expected.ini"
printf '0\r\n0\r\n\r\n@\r\na fifth line is never read\r\n' > "$work/config/Tamrel.INI"
printf 'ECHO hallo\r\n' > "$work/docs/run.bat"
printf 'ECHO HALLO\r\n' > "$work/HALLO.BAT"
printf 'xECHO HALLO\r\n' > "$work/expected.bat"
export XDG_CONFIG_HOME="$work/config"
cd "$work"
exec xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" & pid=$!
  # Waits up to ten seconds for a window of that name and prints it.
  window() {
    for i in $(seq 1 100); do
      xdotool search --name "$1" 2>/dev/null | head -n 1 | grep . && return 0
      sleep 0.1
    done
    return 1
  }
  win=$(window "Unbenannt - Tamrel 1.0") || { echo "main window did not appear"; kill $pid; exit 1; }
  echo "main window shown: Unbenannt - Tamrel 1.0"
  xdotool windowfocus --sync "$win"
  xdotool key --clearmodifiers ctrl+o
  window "^Öffnen$" >/dev/null || { echo "open dialog did not appear"; kill $pid; exit 1; }
  sleep 0.5
  xdotool type --delay 15 "$WORK/docs/run.bat"
  xdotool key Return
  win=$(window "run.bat - Tamrel 1.0") || { echo "file not opened"; kill $pid; exit 1; }
  echo "opened: run.bat - Tamrel 1.0"
  sleep 1.5 # time for a late completion list to appear
  xdotool windowfocus --sync "$win" || true
  xdotool key --clearmodifiers ctrl+o
  window "^Öffnen$" >/dev/null || { echo "open dialog did not appear a second time"; kill $pid; exit 1; }
  sleep 0.5
  xdotool type --delay 80 "HALLO.BAT" # slowly: the completion list opens on the way
  sleep 0.5
  xdotool key Return
  win=$(window "HALLO.BAT - Tamrel 1.0") || { echo "HALLO.BAT not opened"; kill $pid; exit 1; }
  echo "opened: HALLO.BAT - Tamrel 1.0"
  sleep 0.5
  # With no window manager nobody gives the main window the keyboard back; a completion
  # list left open would still take the key with its grab.
  xdotool windowfocus --sync "$win" || true
  xdotool type x
  xdotool key --clearmodifiers ctrl+s
  for i in $(seq 1 50); do cmp -s "$WORK/expected.bat" "$WORK/HALLO.BAT" && break; sleep 0.1; done
  cmp "$WORK/expected.bat" "$WORK/HALLO.BAT" || { echo "the letter after the dialog did not reach the editor"; kill $pid; exit 1; }
  echo "the next key reached the editor"
  # Datei > Beenden through the keyboard: the real close request, which writes the
  # configuration file and ends the program.
  xdotool windowfocus --sync "$win" || true
  xdotool key --clearmodifiers alt+d
  sleep 0.3
  xdotool key b
  for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "program did not end: the keys did not reach the main window"; kill $pid; exit 1; fi
  wait $pid
  echo "program ended through Datei > Beenden"
  cmp "$WORK/expected.ini" "$WORK/config/Tamrel.INI" || { echo "configuration not written"; exit 1; }
' smoke "$program"
