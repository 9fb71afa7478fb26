#!/usr/bin/env bash
# Renders data/kelvora.svg into the PNG icons installed under the hicolor theme
# (data/icons/hicolor/NxN/apps/kelvora.png) and into data/kelvora.ico (16 to 256 px) for the
# Windows build. The results are committed; rerun after changing the SVG:
#   bash scripts/make-icons.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh icons

work=$(mktemp -d -t kelvora-icons-XXXXXX)
trap 'rm -rf "$work"' EXIT
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" data/kelvora.svg -o "$work/$size.png"
done
for size in 16 32 48 64 128 256; do
  mkdir -p "data/icons/hicolor/${size}x${size}/apps"
  cp "$work/$size.png" "data/icons/hicolor/${size}x${size}/apps/kelvora.png"
done
# Each size drawn from the SVG, not scaled down from the largest, so the small ones stay sharp.
convert "$work"/{16,24,32,48,64,128,256}.png data/kelvora.ico
echo "wrote data/icons/hicolor/*/apps/kelvora.png and data/kelvora.ico"
