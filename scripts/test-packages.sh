#!/usr/bin/env bash
# Builds Kelvora's packages and tries them as a user would. Each must hold exactly the files its
# list in tests/packages/ names, even with stray files and a table left in examples/ (this
# script leaves some there while it runs). The Debian package must pass lintian without an
# error, install with apt-get and, run from a folder of its own on a copy of the bundled sample,
# write the expected table. The Windows archive is unpacked into a fresh folder: its
# kelvora-cli.exe, run there under wine, must write the same table, and its kelvora.exe must
# open with the folder's defaults, run the sample and close; made again from the same tree, the
# archive must have the same bytes. Uses the dev and mingw builds as they are. Needs no display
# and no input; run by scripts/test.sh, or alone: bash scripts/test-packages.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build windows packages
source scripts/jobs.sh
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -o DPkg::Lock::Timeout=600 -y -qq)

work=$(mktemp -d -t kelvora-packages-XXXXXX)
# A fresh prefix, or the one scripts/test.sh made for this script while the builds ran; set
# before the clean-up, so that it stops this prefix's wine alone.
export WINEPREFIX=${KELVORA_WINE_PREFIX:-$work/prefix}
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
installed_before=1  # until the test installs the package
# Files a user might leave in the sample's folder: the packages must hold none of them. A table
# that is there already (from bash scripts/run-sample.sh) stays; the others go again at the end.
stray_mark="left here by scripts/test-packages.sh: not part of the sample"
stray_files=(examples/stray-note.txt examples/logs/stray.dat)
planted_table=""
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  remove_package || true
  for file in "${stray_files[@]}"; do
    if [ "$(cat "$file" 2>/dev/null)" = "$stray_mark" ]; then rm -f "$file"; fi
  done
  if [ -n "$planted_table" ]; then rm -f examples/goutput.txt; fi
  rm -rf "$work"
}
trap cleanup EXIT
expected=$PWD/examples/expected/goutput.txt

for file in "${stray_files[@]}"; do
  [ -e "$file" ] || echo "$stray_mark" >"$file"
done
if [ ! -e examples/goutput.txt ]; then
  cp examples/expected/goutput.txt examples/goutput.txt
  planted_table=yes
fi

# Leave the system as it was: remove the package unless it was there before the test.
remove_package() {
  if [ "$installed_before" = 0 ] && dpkg-query -W kelvora >/dev/null 2>&1; then
    $SUDO "${apt[@]}" remove kelvora >/dev/null
  fi
}

# A copy of the sample without its expected table, in a new folder under $work.
sample_copy() {
  cp -r examples "$work/$1"
  rm -rf "$work/$1/expected" "$work/$1/goutput.txt"
}

# Compares the files a package holds (one path a line) with the expected list in
# tests/packages/ (any order; "#" starts a comment), and checks that no stray file got in.
check_files() {
  local name=$1 list=$2 actual=$3
  if ! diff -u --label "$list" --label "$name" \
    <(sed -e 's/#.*//' -e 's/[[:space:]]*$//' "$list" | grep -v '^$' | LC_ALL=C sort) \
    <(LC_ALL=C sort "$actual"); then
    echo "$name does not hold the files of $list (+: in the package only, -: in the list only);" \
      "a file added on purpose goes into the list" >&2
    exit 1
  fi
  if grep -E '(^|/)(stray-note\.txt|stray\.dat|goutput\.txt)$' "$actual"; then
    echo "$name holds a file left in examples/" >&2
    exit 1
  fi
  echo "$name holds the $(wc -l <"$actual") files of $list"
}

echo "== the guide's HTML page"
bash scripts/make-guide.sh --check

echo "== Debian package"
cmake --preset dev >/dev/null
rm -f build/dev/kelvora_*.deb
cmake --build build/dev "${build_jobs[@]}" --target package
version=$(build/dev/kelvora-cli --version | sed 's/^kelvora-cli //')
deb=build/dev/kelvora_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "no package $deb" >&2; ls build/dev/*.deb >&2 || true; exit 1; }
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's/^\.//' >"$work/deb-files.txt"
check_files "$(basename "$deb")" tests/packages/deb.txt "$work/deb-files.txt"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ]
dpkg-deb -f "$deb" Recommends | grep -qw fonts-noto-cjk
lintian --fail-on error "$deb"
# One package test on the machine at a time from here until the package is removed again: two
# would install and remove the system's kelvora under each other.
lock=/tmp/kelvora-package-test.lock
if (: >>"$lock") 2>/dev/null; then
  exec 9>>"$lock"
  if ! flock -n 9; then
    echo "waiting for another package test to finish (it holds $lock)"
    flock -w 1800 9 || { echo "the other package test took more than 30 minutes" >&2; exit 1; }
  fi
fi
installed_before=$(dpkg-query -W -f '${Status}' kelvora 2>/dev/null | grep -c 'ok installed' || true)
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
remove_package
installed_before=1
exec 9>&-

echo "== Windows archive"
# A Japanese prefix that draws into memory, so the window runs without a display.
# shellcheck source=scripts/wine-prefix.sh
source scripts/wine-prefix.sh null
cmake --preset mingw >/dev/null
cmake --build --preset mingw "${build_jobs[@]}" --target windows-zip win32_kelvora_exe_test
zip=build/mingw/kelvora-${version}-windows-x64.zip
cp "$zip" "$work/first.zip"
unzip -Z1 "$zip" | grep -v '/$' >"$work/zip-entries.txt"
if grep -v "^kelvora-$version/" "$work/zip-entries.txt"; then
  echo "$(basename "$zip") holds files outside its folder kelvora-$version" >&2
  exit 1
fi
sed "s|^kelvora-$version/||" "$work/zip-entries.txt" >"$work/zip-files.txt"
check_files "$(basename "$zip")" tests/packages/windows-zip.txt "$work/zip-files.txt"
# Every entry carries the time of the last commit (a zip file counts in steps of two seconds).
if epoch=$(git log -1 --format=%ct 2>/dev/null) && [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  time=$(TZ=UTC date -d "@$(((epoch + 1) / 2 * 2))" +%Y%m%d.%H%M%S)
  if zipinfo -T "$zip" | awk 'NF >= 8 && $7 ~ /^[0-9]+\.[0-9]+$/ { print $7 }' | grep -vx "$time"; then
    echo "$(basename "$zip") holds times other than the last commit's, $time" >&2
    exit 1
  fi
fi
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

# The same tree gives the same archive: the programs linked again and the archive made again
# (later, so any time taken from the clock would differ) give the same bytes.
rm -f build/mingw/kelvora-cli.exe build/mingw/kelvora.exe
cmake --build --preset mingw "${build_jobs[@]}" --target windows-zip >/dev/null
cmp "$zip" "$work/first.zip" ||
  { echo "$(basename "$zip") made twice from the same tree differs" >&2; exit 1; }
echo "$(basename "$zip") made again from the same tree has the same bytes"
