#!/usr/bin/env bash
# Takes docs/screenshot-windows.png: the Windows window under wine (drawn in memory, no display
# needed), on the bundled sample, after a click on "実行"; then docs/chart-window-windows.png and
# docs/check-window-windows.png, its chart and check windows after that run,
# docs/extract-dialog-windows.png, its ファイル → 票の抽出… dialog after extracting from the
# copy of examples/extract/, and docs/extract-done-windows.png, the window once that dialog is
# closed, the generated file in its Input file box. Also leaves pictures
# of its file dialog, its two message boxes and its version box in build/screenshots-windows/.
# Rerun it after changing the window: bash scripts/screenshot-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows screenshots-windows

work=$(mktemp -d -t kelvora-windows-shot-XXXXXX)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
trap '"$wineserver" -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
export WINEPREFIX=$work/prefix
source scripts/wine-prefix.sh null

cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "${KELVORA_JOBS:-$(nproc)}" --target win32_screenshots
shots=build/screenshots-windows
rm -rf "$shots"
# The sample in C:\Kelvora, so the picture shows the paths a Windows user would see.
sample=$WINEPREFIX/drive_c/Kelvora
mkdir -p "$shots" "$sample" docs
cp -r examples/. "$sample"
rm -f "$sample/goutput.txt"
(cd "$sample" && "$wine" "$OLDPWD/build/mingw/tests/win32/win32_screenshots.exe" "$work")
for name in window chart-window check-window extract-dialog extract-done file-dialog message question version; do
  convert "$work/$name.bmp" -strip "$shots/$name.png"  # no time stamps: the same picture, the same file
done
cp "$shots/window.png" docs/screenshot-windows.png
cp "$shots/chart-window.png" docs/chart-window-windows.png
cp "$shots/check-window.png" docs/check-window-windows.png
cp "$shots/extract-dialog.png" docs/extract-dialog-windows.png
cp "$shots/extract-done.png" docs/extract-done-windows.png
# The dialog must have written what kelvora-cli --extract writes for the example.
cmp "$sample/extract/skeleton_抽出.txt" examples/extract/expected/graphbase.txt ||
  { echo "the dialog's extraction differs from examples/extract/expected/graphbase.txt" >&2; exit 1; }
echo "wrote docs/screenshot-windows.png, docs/{chart,check}-window-windows.png," \
  "docs/extract-{dialog,done}-windows.png and" \
  "$shots/{file-dialog,message,question,version}.png"
