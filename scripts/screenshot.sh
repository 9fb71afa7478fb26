#!/usr/bin/env bash
# Takes docs/screenshot.png: the window under Xvfb, on the bundled sample, after a run; then
# docs/chart-window.png: the chart window that 表示 → グラフ opens after that run,
# docs/check-window.png: the 表示 → 検票 window, docs/extract-dialog.png: the ファイル →
# 票の抽出… dialog after extracting from a copy of examples/extract/skeleton.txt, and
# docs/extract-done.png: the window once that dialog is closed, the generated file in its Input
# file box.
# Rerun it after changing the window: bash scripts/screenshot.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build screenshots
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target kelvora

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x800x24 -dpi 96 >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d -t kelvora-XXXXXX)
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
app=""
sleep 1
cp -r examples/. "$work"
rm -f "$work/goutput.txt"
export DISPLAY=$display
# Starts the window in the folder $1, as a user does beside the control file; sets $app, $window.
start() {
  (cd "$1" && QT_QPA_PLATFORM=xcb exec "$root/build/dev/kelvora") &
  app=$!
  window=""
  for _ in $(seq 50); do
    window=$(xdotool search --name '^Kelvora$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
  xdotool windowmove "$window" 20 20
  sleep 0.5
}
root=$PWD
start "$work"
# "実行" sits at (480, 1560) twips, 1575 x 375, in the client area: its middle is (85, 116) px
# at 96 DPI below the menu bar, whose height is what the window has over the 305 px client area.
bar=$(( $(xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p') - 305 ))
xdotool mousemove --window "$window" 85 $((116 + bar)) click 1
sleep 1
mkdir -p docs
import -window "$window" docs/screenshot.png
echo "wrote docs/screenshot.png"

# The menus are opened from the keyboard by their Alt keys (表示(V), ファイル(F)), with the
# focus given to the window; an item is chosen by its own key.
menu() {
  xdotool mousemove --window "$window" 150 $((bar + 150))
  xdotool windowfocus --sync "$window"
  xdotool key "alt+$1"
  sleep 0.5
  xdotool key "$2"
}
wait_for() {
  local found=""
  for _ in $(seq 50); do
    found=$(xdotool search --name "$1" 2>/dev/null | head -n 1) && [ -n "$found" ] && break
    sleep 0.2
  done
  [ -n "$found" ] || { echo "$2 did not appear" >&2; exit 1; }
  echo "$found"
}

# 表示 → グラフ.
menu v g
chart=$(wait_for '^グラフ - ' "the chart window")
xdotool windowmove "$chart" 20 20
sleep 1
import -window "$chart" docs/chart-window.png
echo "wrote docs/chart-window.png"

# 表示 → 検票. The chart window goes first, so that it covers nothing.
xdotool windowunmap --sync "$chart"
menu v k
check=$(wait_for '^検票$' "the check window")
xdotool windowmove "$check" 0 0
sleep 0.5
import -window "$check" docs/check-window.png
echo "wrote docs/check-window.png"

# ファイル → 票の抽出… on the copy of examples/extract/: the Input file box set to its skeleton,
# the dialog's boxes filled from it (the output beside it, skeleton_抽出.txt), then 抽出 (Enter
# presses it), so that the picture shows the summary of a real extraction in the 結果 box.
# The extraction reads the skeleton's logs from the folder the window runs in, so a second
# window is started in that copy.
kill "$app"
wait "$app" 2>/dev/null || true
start "$work/extract"
# The Input file box sits at (120, 360) twips, 3495 x 270: (120, 33) px holds it.
xdotool mousemove --window "$window" 120 $((33 + bar)) click 1
xdotool key ctrl+a
xdotool type --delay 5 skeleton.txt
menu f e
extract=$(wait_for '^票の抽出$' "the extraction dialog")
xdotool windowmove "$extract" 20 20
sleep 0.5
generated=$work/extract/skeleton_抽出.txt
xdotool windowfocus --sync "$extract"
xdotool key Return
for _ in $(seq 50); do
  [ -s "$generated" ] && break
  sleep 0.2
done
[ -s "$generated" ] || { echo "the extraction wrote no $generated" >&2; exit 1; }
sleep 1
import -window "$extract" docs/extract-dialog.png
echo "wrote docs/extract-dialog.png"
# It must have written what kelvora-cli --extract writes for the example.
cmp "$generated" examples/extract/expected/graphbase.txt ||
  { echo "the dialog's extraction differs from examples/extract/expected/graphbase.txt" >&2; exit 1; }

# Closed (Escape), the dialog leaves the generated file in the Input file box.
xdotool key Escape
sleep 1
import -window "$window" docs/extract-done.png
echo "wrote docs/extract-done.png"
