#!/usr/bin/env bash
# Makes docs/chart.png: the chart of the bundled sample, as `kelvora-cli --chart` draws it after a
# run. Rerun it after changing the chart: bash scripts/chart.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target kelvora-cli

work=$(mktemp -d -t kelvora-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r examples/. "$work"
rm -f "$work/goutput.txt"
mkdir -p docs
(cd "$work" && "$OLDPWD/build/dev/kelvora-cli" --yes --chart chart.png --ranking - </dev/null)
cp "$work/chart.png" docs/chart.png
echo "wrote docs/chart.png"
