#!/usr/bin/env bash
# Installs the Debian 12 packages that Kelvora's scripts need, by purpose:
#   bash scripts/install-deps.sh [build] [windows] [packages] [fuzz] [screenshots]
#     [screenshots-windows] [icons] [guide] [bench]
# (build when none is named). Only what is missing is installed, so with everything in place apt
# is not run at all. The package lists are updated at most once per run: a caller that runs
# others exports KELVORA_APT_STAMP, a file that says the lists were updated. apt waits for
# another apt or dpkg to finish instead of failing (up to ten minutes). For building: dpkg-dev
# and file for CPack's Debian package; libxml2-utils for xmllint, which checks that every SVG
# the chart writes is well-formed XML; qt6-translations-l10n for the Japanese texts of Qt's own
# dialogs and buttons.
set -euo pipefail

declare -A group=(
  [build]="ca-certificates cmake make g++ pkg-config git libgtest-dev libgmock-dev
           libbenchmark-dev qt6-base-dev qt6-translations-l10n fonts-noto-cjk dpkg-dev file
           libxml2-utils"
  [windows]="cmake make g++ g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 mingw-w64-common
             googletest wine wine64 fonts-ipafont-gothic fonts-wine locales zip"
  [packages]="dpkg-dev file lintian unzip zip git python3 python3-markdown"
  [fuzz]="clang libclang-rt-14-dev"
  [screenshots]="xvfb xdotool imagemagick"
  [screenshots-windows]="imagemagick"
  [icons]="librsvg2-bin imagemagick"
  [guide]="python3 python3-markdown"
  [bench]="time"
)
[ $# -gt 0 ] || set -- build
wanted=()
for name in "$@"; do
  [ -n "${group[$name]:-}" ] || { echo "install-deps.sh: no group $name" >&2; exit 2; }
  # shellcheck disable=SC2206  # the group's words are package names
  wanted+=(${group[$name]})
done
missing=()
for package in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  if [ "$(dpkg-query -W -f '${db:Status-Abbrev}' "$package" 2>/dev/null)" != "ii " ]; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -gt 0 ] || exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# apt's own timeout covers dpkg's lock; the lock of the package lists, which an update holds, it
# does not wait for: a lock held by someone else is tried again every five seconds.
apt_get() {
  local output status
  for _ in $(seq 120); do
    status=0
    output=$(LC_ALL=C $SUDO apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@" 2>&1 >/dev/null) ||
      status=$?
    if [ "$status" -eq 0 ]; then return 0; fi
    if ! grep -q 'Could not get lock' <<<"$output"; then
      echo "$output" >&2
      return "$status"
    fi
    sleep 5
  done
  echo "$output" >&2
  return 1
}

if [ -z "${KELVORA_APT_STAMP:-}" ] || [ ! -s "$KELVORA_APT_STAMP" ]; then
  echo "apt-get update (for ${missing[*]})"
  apt_get update
  if [ -n "${KELVORA_APT_STAMP:-}" ]; then echo updated >"$KELVORA_APT_STAMP"; fi
fi
echo "apt-get install ${missing[*]}"
apt_get install --no-install-recommends "${missing[@]}"
