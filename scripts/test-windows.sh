#!/usr/bin/env bash
# Cross-builds the core, kelvora.exe, kelvora-cli.exe and their tests for Windows with MinGW-w64,
# runs the tests under wine in a fresh wine prefix that looks like a Japanese Windows and draws
# without a display (the window's test creates the real window), and checks that kelvora-cli.exe
# writes the bundled sample's table byte for byte as the Linux build does, and the sample's check
# report.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build windows
source scripts/jobs.sh

work=$(mktemp -d -t kelvora-windows-XXXXXX)
# A fresh prefix, or the one scripts/test.sh made for this script while the builds ran; set
# before the clean-up, so that it stops this prefix's wine alone.
export WINEPREFIX=${KELVORA_WINE_PREFIX:-$work/prefix}
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
trap '"$wineserver" -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
echo "== wine prefix"
source scripts/wine-prefix.sh null

echo "== mingw build"
cmake --preset mingw >/dev/null
cmake --build --preset mingw "${build_jobs[@]}"
# The tests run side by side in the one prefix: each window test finds its windows by its own
# process, and only one of them uses the clipboard.
echo "== tests under wine (the core, the window)"
ctest --preset mingw -j "$jobs"
echo "== the window's tests again at 144 DPI"
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
"$wineserver" -w
ctest --preset mingw -j "$jobs" -R '^win32_'

echo "== the sample under wine and on Linux"
cmake --preset dev >/dev/null
cmake --build --preset dev "${build_jobs[@]}" --target kelvora-cli
for side in windows linux; do
  cp -r examples "$work/$side"
  rm -f "$work/$side/goutput.txt"
done
(cd "$work/windows" && "$wine" "$OLDPWD/build/mingw/kelvora-cli.exe" </dev/null >status.txt)
(cd "$work/linux" && "$OLDPWD/build/dev/kelvora-cli" </dev/null >status.txt)
cmp "$work/windows/goutput.txt" "$work/linux/goutput.txt"
cmp "$work/windows/goutput.txt" examples/expected/goutput.txt
(cd "$work/windows" && "$wine" "$OLDPWD/build/mingw/kelvora-cli.exe" --yes --report report.tsv \
  </dev/null >/dev/null 2>&1)
cmp "$work/windows/report.tsv" examples/expected/report.tsv
echo "kelvora-cli.exe and kelvora-cli wrote the same table ($(wc -c <"$work/linux/goutput.txt") bytes)"

echo "== the extraction example under wine"
cp -r examples/extract "$work/extract"
(cd "$work/extract" && "$wine" "$OLDPWD/build/mingw/kelvora-cli.exe" --extract graphbase.txt \
  --extract-list list.tsv skeleton.txt </dev/null >/dev/null 2>&1)
cmp "$work/extract/graphbase.txt" examples/extract/expected/graphbase.txt
cmp "$work/extract/list.tsv" examples/extract/expected/list.tsv
(cd "$work/extract" && "$wine" "$OLDPWD/build/mingw/kelvora-cli.exe" --yes graphbase.txt \
  </dev/null >/dev/null 2>&1)
cmp "$work/extract/goutput.txt" examples/extract/expected/goutput.txt
echo "kelvora-cli.exe extracted the example's control file byte for byte"
