#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program icon's larger sizes from tamrel.svg (needs rsvg-convert: Debian's
# librsvg2-bin). 16 and 32 pixels are drawn by hand, pixel for pixel: tamrel-16.png here and
# ../tamrel.png, which is also the window's icon.
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" tamrel.svg --output "tamrel-$size.png"
done
