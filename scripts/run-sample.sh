#!/usr/bin/env bash
# Installs the dependencies, builds Kelvora and opens its window on the bundled sample: the
# current directory is examples/, so the two paths point at its control file and table. Press
# 実行 to tally. Without a display the sample is tallied with kelvora-cli instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target kelvora kelvora-cli
cd examples
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ../build/dev/kelvora
fi
echo "No display: tallying the sample with kelvora-cli (for the window, use an X display or xvfb-run)."
../build/dev/kelvora-cli --yes
echo "The table is in $(pwd)/goutput.txt"
