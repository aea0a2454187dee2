#!/usr/bin/env bash
# render.sh: draws the committed pictures from their SVG sources, run by hand
# after a change to a source: the icon's PNG sizes for the hicolor theme
# (hicolor/<n>x<n>/apps/) and the example splash picture (../examples/Splash.bmp,
# 256 colours). Installs librsvg2-bin and netpbm when missing.
set -euo pipefail
cd "$(dirname "$0")"
bash ../../scripts/deps.sh librsvg2-bin netpbm
icon=org.zan64.ZAN64Config
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$icon.svg" -o "hicolor/${size}x${size}/apps/$icon.png"
done
rsvg-convert Splash.svg | pngtopnm | pnmquant -quiet 256 | ppmtobmp -quiet >../examples/Splash.bmp
