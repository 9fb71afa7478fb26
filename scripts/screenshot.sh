#!/usr/bin/env bash
# Takes docs/screenshot.png: the window under Xvfb, on the bundled sample, after a run; and
# docs/check-window.png: its 表示 → 検票 window.
# Rerun it after changing the window: bash scripts/screenshot.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get install -y -qq --no-install-recommends xvfb xdotool imagemagick >/dev/null
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target kelvora

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x720x24 -dpi 96 >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d -t kelvora-XXXXXX)
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
app=""
sleep 1
cp -r examples/. "$work"
rm -f "$work/goutput.txt"
(cd "$work" && DISPLAY=$display QT_QPA_PLATFORM=xcb exec "$OLDPWD/build/dev/kelvora") &
app=$!
export DISPLAY=$display
window=""
for _ in $(seq 50); do
  window=$(xdotool search --name '^Kelvora$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
xdotool windowmove "$window" 20 20
sleep 0.5
# "実行" sits at (480, 1560) twips, 1575 x 375: its middle is (85, 116) px at 96 DPI, in the
# client area below the menu bar (the window's extra height).
bar=$(( $(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p') - 305 ))
xdotool mousemove --window "$window" 85 $((116 + bar)) click 1
sleep 1
mkdir -p docs
import -window "$window" docs/screenshot.png
echo "wrote docs/screenshot.png"
# 表示 → 検票 from the keyboard: Alt+V opens the menu, K its item.
xdotool key --window "$window" alt+v
sleep 0.5
xdotool key k
check=""
for _ in $(seq 50); do
  check=$(xdotool search --name '^検票$' 2>/dev/null | head -n 1) && [ -n "$check" ] && break
  sleep 0.2
done
[ -n "$check" ] || { echo "the check window did not appear" >&2; exit 1; }
xdotool windowmove "$check" 0 0
sleep 0.5
import -window "$check" docs/check-window.png
echo "wrote docs/check-window.png"
