#!/usr/bin/env bash
# Installs the dependencies, builds Kelvora and opens its window on the bundled sample: the
# current directory is examples/, so the two paths point at its control file and table. Press
# 実行 to tally. Without a display the sample is tallied with kelvora-cli instead. Either way the
# table is examples/goutput.txt, replaced on each run; the packages leave it out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/jobs.sh
cmake --preset dev >/dev/null
cmake --build --preset dev "${build_jobs[@]}" --target kelvora kelvora-cli
cd examples
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Opening the window: 実行 writes the table to $(pwd)/goutput.txt"
  exec ../build/dev/kelvora
fi
echo "No display: tallying the sample with kelvora-cli (for the window, use an X display or xvfb-run)."
../build/dev/kelvora-cli --yes </dev/null
echo "Wrote the table to $(pwd)/goutput.txt"
