#!/usr/bin/env bash
# Sourced by the Windows scripts: makes a fresh wine prefix in $WINEPREFIX that looks like a
# Japanese Windows at 96 DPI (code page 932, a Japanese dialog font, the caption buttons' font).
# With "null" as the first argument the prefix draws into memory and needs no X display.
#   source scripts/wine-prefix.sh null
# Run as a script (bash scripts/wine-prefix.sh null), it only makes the prefix.
# Needs the packages wine wine64 fonts-ipafont-gothic fonts-wine locales.

# Wine takes its code page and the system dialog font from the locale.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
# (bash itself may not see a locale made a moment ago: its warning is not an error)
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 2>/dev/null
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# A prefix this script made before (scripts/test.sh makes them while the builds run) is used as
# it is: making one takes several seconds.
if [ -f "$WINEPREFIX/.kelvora-prefix" ]; then return 0 2>/dev/null || exit 0; fi
"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w
if [ "${1:-}" = null ]; then
  "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
fi
# No window manager under Xvfb: wine manages the windows itself, so closing a box does not wait.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
"$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
  /v 'MS Shell Dlg' /d IPAPGothic /f >/dev/null 2>&1
"$wineserver" -w
for marlett in /usr/share/wine/fonts/marlett.ttf /usr/share/fonts/truetype/wine/marlett.ttf; do
  if [ -f "$marlett" ]; then cp "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/"; break; fi
done
touch "$WINEPREFIX/.kelvora-prefix"
