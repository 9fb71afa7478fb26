#!/usr/bin/env bash
# Builds Kelvora's packages and tries them as a user would. The Debian package must pass
# lintian without an error, install with apt-get and, run from a folder of its own on a copy of
# the bundled sample, write the expected table. The Windows archive is unpacked into a fresh
# folder: its kelvora-cli.exe, run there under wine, must write the same table, and its
# kelvora.exe must open with the folder's defaults, run the sample and close. Needs no
# display and no input; run by scripts/test.sh, or alone: bash scripts/test-packages.sh
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -o DPkg::Lock::Timeout=300 -y -qq)
$SUDO "${apt[@]}" update
$SUDO "${apt[@]}" install --no-install-recommends \
  cmake make g++ dpkg-dev file lintian unzip binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64 \
  googletest wine wine64 fonts-ipafont-gothic fonts-wine locales >/dev/null

work=$(mktemp -d -t kelvora-packages-XXXXXX)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
installed_before=$(dpkg-query -W -f '${Status}' kelvora 2>/dev/null | grep -c 'ok installed' || true)
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  # Leave the system as it was: remove the package unless it was there before the test.
  if [ "$installed_before" = 0 ] && dpkg-query -W kelvora >/dev/null 2>&1; then
    $SUDO "${apt[@]}" remove kelvora >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
expected=$PWD/examples/expected/goutput.txt

# A copy of the sample without its expected table, in a new folder under $work.
sample_copy() {
  cp -r examples "$work/$1"
  rm -rf "$work/$1/expected" "$work/$1/goutput.txt"
}

echo "== the guide's HTML page"
bash scripts/make-guide.sh --check

echo "== Debian package"
cmake --preset dev >/dev/null
rm -f build/dev/kelvora_*.deb
cmake --build build/dev -j "$(nproc)" --target package
version=$(build/dev/kelvora-cli --version | sed 's/^kelvora-cli //')
deb=build/dev/kelvora_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "no package $deb" >&2; ls build/dev/*.deb >&2 || true; exit 1; }
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ]
dpkg-deb -f "$deb" Recommends | grep -qw fonts-noto-cjk
lintian --fail-on error "$deb"
$SUDO "${apt[@]}" install "./$deb" >/dev/null
[ "$(command -v kelvora-cli)" = /usr/bin/kelvora-cli ]
[ "$(kelvora-cli --version </dev/null)" = "kelvora-cli $version" ]
for path in /usr/bin/kelvora /usr/share/applications/kelvora.desktop \
  /usr/share/icons/hicolor/scalable/apps/kelvora.svg \
  /usr/share/icons/hicolor/48x48/apps/kelvora.png \
  /usr/share/man/man1/kelvora-cli.1.gz /usr/share/man/man1/kelvora.1.gz \
  /usr/share/doc/kelvora/copyright /usr/share/doc/kelvora/changelog.gz \
  /usr/share/doc/kelvora/ja/guide.html /usr/share/doc/kelvora/examples/graphbase.txt \
  /usr/lib/kelvora/kelvora-png.so; do
  # dpkg -L, not the file system: some images leave /usr/share/doc out when unpacking.
  dpkg -L kelvora | grep -qx "$path" || { echo "the package lacks $path" >&2; exit 1; }
done
if ldd /usr/bin/kelvora /usr/bin/kelvora-cli /usr/lib/kelvora/kelvora-png.so | grep 'not found'; then
  echo "the package's dependencies leave a library out" >&2
  exit 1
fi
# Qt is for the window and the PNG module alone: a plain run of the command maps none of it.
if ldd /usr/bin/kelvora-cli | grep -i qt; then
  echo "kelvora-cli links Qt" >&2
  exit 1
fi
sample_copy linux
(cd "$work/linux" && kelvora-cli </dev/null >status.txt)
cmp "$work/linux/goutput.txt" "$expected"
echo "the installed kelvora-cli $version wrote the expected table"
# A PNG chart: kelvora-cli finds its module in /usr/lib/kelvora, whatever the current folder.
(cd "$work/linux" && kelvora-cli --yes --chart chart.png </dev/null >status.txt)
cmp "$work/linux/goutput.txt" "$expected"
file "$work/linux/chart.png" | grep -q 'PNG image data, 1200 x 800' ||
  { echo "no 1200 x 800 PNG chart: $(file "$work/linux/chart.png")" >&2; exit 1; }
echo "the installed kelvora-cli $version drew the chart as PNG"

echo "== Windows archive"
export WINEPREFIX=$work/prefix
# A Japanese prefix that draws into memory, so the window runs without a display.
# shellcheck source=scripts/wine-prefix.sh
source scripts/wine-prefix.sh null
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$(nproc)" --target windows-zip win32_kelvora_exe_test
zip=build/mingw/kelvora-${version}-windows-x64.zip
mkdir "$work/unpacked"
unzip -q "$zip" -d "$work/unpacked"
folder=$work/unpacked/kelvora-$version
for file in kelvora-cli.exe guide-ja.html LICENSE.txt THIRD-PARTY-NOTICES.txt \
  mingw-w64-runtime-copyright.txt examples/graphbase.txt examples/logs/1072915200.dat; do
  [ -f "$folder/$file" ] || { echo "the archive lacks $file" >&2; exit 1; }
done
[ ! -e "$folder/examples/expected" ] || { echo "the archive holds the expected table" >&2; exit 1; }
programs=("$folder/kelvora-cli.exe")
# The window, wherever the build puts it, goes into the archive once the build makes it.
if [ -n "$(find build/mingw -name kelvora.exe -not -path '*/windows-zip/*' -print -quit)" ]; then
  [ -f "$folder/kelvora.exe" ] || { echo "the archive lacks kelvora.exe" >&2; exit 1; }
  programs+=("$folder/kelvora.exe")
fi
for program in "${programs[@]}"; do
  # Each program runs alone: it may import only DLLs that come with Windows, none of MinGW's.
  if x86_64-w64-mingw32-objdump -p "$program" | grep -iE 'DLL Name: (lib|qt)'; then
    echo "$(basename "$program") needs a DLL that is not in the archive" >&2
    exit 1
  fi
done
[ "$(cd "$folder" && "$wine" ./kelvora-cli.exe --version </dev/null | tr -d '\r')" \
  = "kelvora-cli $version" ]
# The sample where the archive put it, run from the unpacked folder alone.
(cd "$folder/examples" && "$wine" ../kelvora-cli.exe </dev/null >"$work/status.txt")
cmp "$folder/examples/goutput.txt" "$expected"
echo "kelvora-cli.exe from $(basename "$zip") wrote the expected table"
if [ -f "$folder/kelvora.exe" ]; then
  # The window from the archive, as a user starts it in a folder that holds the sample.
  "$wine" build/mingw/tests/win32/win32_kelvora_exe_test.exe "$folder/kelvora.exe" </dev/null
  echo "kelvora.exe from $(basename "$zip") ran the sample in its window"
fi
