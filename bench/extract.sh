#!/usr/bin/env bash
# Benchmark of the vote extraction on the large poll (200 logs x 5,000 posts, most of them naming
# one of 500 characters): kelvora-cli --extract against the run (kelvora-cli --yes --no-check)
# on the same logs and the same CPUs (every CPU, one, two), and the peak memory of each. Medians
# of RUNS runs (default 11) after a warm-up; peak memory is the largest "Maximum resident set
# size" over three runs. Also the peak memory of extractions from a quarter to twice the posts
# that name someone.
#   bash bench/extract.sh [RUNS]
set -euo pipefail
source "$(dirname "$0")/common.sh"

echo "CPUs: $(nproc); runs per time: $runs; measuring $cli"
"$make_poll" "$work/large" 200 5000 500 2000 --centiseconds --votes-in-bodies
cd "$work/large"
"$cli" --yes --extract extracted.txt skeleton.txt 2>&1 | head -4
echo
printf '| %-12s | %10s | %9s | %6s | %12s | %9s |\n' "large" "extract ms" "run ms" "ratio" "extract MiB" "run MiB"
for cpus in all 0 0,1; do
  pin=(); [ "$cpus" != all ] && pin=(taskset -c "$cpus")
  extract=$(median_ms "${pin[@]}" "$cli" --yes --extract extracted.txt skeleton.txt)
  run=$(median_ms "${pin[@]}" $cli_run)
  extractPeak=$(peak_mib "${pin[@]}" "$cli" --yes --extract extracted.txt skeleton.txt)
  runPeak=$(peak_mib "${pin[@]}" $cli_run)
  printf '| %-12s | %10s | %9s | %6s | %12s | %9s |\n' "CPUs: $cpus" "$extract" "$run" \
    "$(ratio "$extract" "$run")" "$extractPeak" "$runPeak"
done
cd - >/dev/null
rm -rf "$work/large"
echo

printf '| %-24s | %10s | %12s |\n' "growth" "extract ms" "extract MiB"
for size in "x1/4 50" "x1/2 100" "x1 200" "x2 400"; do
  set -- $size
  "$make_poll" "$work/$1" "$2" 5000 500 1 --centiseconds --votes-in-bodies
  cd "$work/$1"
  extract=$(median_ms "$cli" --yes --extract extracted.txt skeleton.txt)
  peak=$(peak_mib "$cli" --yes --extract extracted.txt skeleton.txt)
  printf '| %-24s | %10s | %12s |\n' "$1 ($(( $2 * 5000 )) posts)" "$extract" "$peak"
  cd - >/dev/null
  rm -rf "$work/$1"
done
