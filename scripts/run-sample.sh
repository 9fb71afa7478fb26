#!/usr/bin/env bash
# Installs the dependencies, builds Kelvora and tallies the bundled sample in examples/, leaving
# the table in examples/goutput.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target kelvora-cli
cd examples
../build/dev/kelvora-cli --yes
echo "The table is in $(pwd)/goutput.txt"
