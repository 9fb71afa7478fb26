#!/usr/bin/env bash
# Installs what building, testing, packaging and running Kelvora needs on Debian 12 (dpkg-dev
# and file for CPack's Debian package; libxml2-utils for xmllint, which checks that every SVG
# the chart writes is well-formed XML; qt6-translations-l10n for the Japanese texts of Qt's own
# dialogs and buttons).
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  ca-certificates cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
  qt6-base-dev qt6-translations-l10n fonts-noto-cjk dpkg-dev file libxml2-utils \
  >/dev/null
