#!/usr/bin/env bash
# Whole-process benchmark: kelvora-cli --yes on synthetic polls of several sizes, against cat
# over the same files, all with the files in the page cache. Prints, per size, the median wall
# time of both (RUNS runs after a warm-up), their ratio, and kelvora-cli's peak resident memory.
#   bash bench/run.sh [RUNS]        (default 9; needs about 1.5 GB of space in $TMPDIR)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
if ! command -v /usr/bin/time >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get install -y -qq time >/dev/null
fi
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target kelvora-cli make_poll >/dev/null
cli=$PWD/build/dev/kelvora-cli
make_poll=$PWD/build/dev/bench/make_poll
work=$(mktemp -d -t kelvora-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Median wall time in milliseconds of a command run $runs times, after one warm-up run.
median_ms() {
  "$@" >/dev/null 2>&1
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

echo "cores: $(nproc); runs per figure: $runs"
printf '%-10s %8s %8s %10s %10s %7s %8s\n' size logs votes "run ms" "cat ms" ratio "peak MiB"
measure() {
  local name=$1 logs=$2 lines=$3 characters=$4 votes=$5
  local dir=$work/$name
  "$make_poll" "$dir" "$logs" "$lines" "$characters" "$votes"
  local run cat peak
  run=$(cd "$dir" && median_ms "$cli" --yes)
  cat=$(cd "$dir" && median_ms sh -c 'cat graphbase.txt logs/*.dat > /dev/null')
  peak=$(cd "$dir" && /usr/bin/time -f %M "$cli" --yes 2>&1 >/dev/null | tail -n 1)
  printf '%-10s %8s %8s %10s %10s %7s %8s\n' "$name" "$logs" "$((characters * votes))" \
    "$run" "$cat" "$(awk -v a="$run" -v b="$cat" 'BEGIN {printf "%.2f", a / b}')" \
    "$(awk -v k="$peak" 'BEGIN {printf "%.1f", k / 1024}')"
  rm -rf "$dir"
}

measure poll 20 1000 100 100
measure large 200 5000 500 2000
measure "x1/4" 50 5000 500 500
measure "x1/2" 100 5000 500 1000
measure "x1" 200 5000 500 2000
measure "x2" 400 5000 500 4000
