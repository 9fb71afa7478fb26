#!/usr/bin/env bash
# Installs the dependencies, builds Kelvora with warnings as errors and runs every test, then
# builds and runs the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the core's suite under ThreadSanitizer (a run reads logs and matches votes on threads), and
# the Windows cross build with its tests under wine (scripts/test-windows.sh), and finally the
# Debian package and the Windows archive, built and tried as a user would (test-packages.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
for preset in dev asan tsan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
bash scripts/test-windows.sh
bash scripts/test-packages.sh
