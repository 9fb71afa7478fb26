#!/usr/bin/env bash
# Whole-process benchmark of kelvora-cli --yes, with the files in the page cache:
#  - "large" (200 logs x 5,000 posts, 1,000,000 votes) on every CPU, on one (taskset -c 0) and on
#    two (taskset -c 0,1), each against cat of the same files on the same CPUs;
#  - a real-size poll (20 logs x 1,000 posts, 10,000 votes) against /bin/true;
#  - a poll whose only log is one sparse 1 GB line, which must give the table of the same post
#    on a short line;
#  - the growth from a quarter of "large" to twice it.
# Times are medians of RUNS runs (default 11) after a warm-up; peak memory is the largest
# "Maximum resident set size" that /usr/bin/time -v gives over three runs.
#   bash bench/run.sh [RUNS]        (needs about 1.5 GB of space in $TMPDIR, most of it sparse)
# kelvora-cli is built without the Qt window, which also drops Qt from it (it would otherwise
# load Qt for PNG charts: a few MiB and milliseconds that are no part of the run). KELVORA_CLI
# names another build to measure, for example an older one kept to compare with.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-11}
if ! command -v /usr/bin/time >/dev/null; then
  bash scripts/install-deps.sh bench
fi
jobs=$(nproc); [ "$jobs" -gt 6 ] && jobs=6
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORA_BUILD_GUI=OFF >/dev/null
cmake --build build/bench -j "$jobs" --target kelvora-cli make_poll >/dev/null
cli=${KELVORA_CLI:-$PWD/build/bench/kelvora-cli}
make_poll=$PWD/build/bench/bench/make_poll
work=$(mktemp -d -t kelvora-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Median wall time in milliseconds of a command run $runs times, after one warm-up run.
median_ms() {
  "$@" >/dev/null 2>&1 || true
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

# Largest peak resident memory in MiB over three runs.
peak_mib() {
  local peak=0
  for _ in 1 2 3; do
    local kb
    kb=$( (/usr/bin/time -v "$@" >/dev/null) 2>&1 | awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')
    [ "${kb:-0}" -gt "$peak" ] && peak=$kb
  done
  awk -v k="$peak" 'BEGIN {printf "%.1f", k / 1024}'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

echo "CPUs: $(nproc); runs per time: $runs; measuring $cli"
echo
"$make_poll" "$work/large" 200 5000 500 2000
cd "$work/large"
printf '| %-28s | %9s | %9s | %6s | %9s |\n' "large" "run ms" "cat ms" "ratio" "peak MiB"
for cpus in all 0 0,1; do
  pin=(); [ "$cpus" != all ] && pin=(taskset -c "$cpus")
  run=$(median_ms "${pin[@]}" "$cli" --yes)
  cat=$(median_ms "${pin[@]}" sh -c 'cat graphbase.txt logs/*.dat > /dev/null')
  peak=$(peak_mib "${pin[@]}" "$cli" --yes)
  printf '| %-28s | %9s | %9s | %6s | %9s |\n' "CPUs: $cpus" "$run" "$cat" "$(ratio "$run" "$cat")" "$peak"
done
cd - >/dev/null
rm -rf "$work/large"
echo

"$make_poll" "$work/poll" 20 1000 100 100
cd "$work/poll"
run=$(median_ms "$cli" --yes)
true_ms=$(median_ms /bin/true)
peak=$(peak_mib "$cli" --yes)
printf '| %-28s | %9s | %9s | %6s | %9s |\n' "real-size poll" "run ms" "true ms" "ratio" "peak MiB"
printf '| %-28s | %9s | %9s | %6s | %9s |\n' "20 x 1,000, 10,000 votes" "$run" "$true_ms" "$(ratio "$run" "$true_ms")" "$peak"
cd - >/dev/null
echo

# One log of a single line: the post at 5:00:00 and then 1 GB of NUL bytes, sparse on disk.
mkdir -p "$work/line/logs"
printf 'logs\r\ntitle\r\n1\r\n\x81\xa1\x83L\x83\x83\x83\x89\x83N\x83^\x81[A\r\n1-0, 1-1, \r\n\r\n' \
  > "$work/line/graphbase.txt"
printf 'a<>b<>2004/01/01 05:00:00<>' > "$work/line/logs/1.dat"
cp "$work/line/logs/1.dat" "$work/line/short.dat"
truncate -s 1G "$work/line/logs/1.dat"
cd "$work/line"
run=$(median_ms "$cli" --yes)
peak=$(peak_mib "$cli" --yes)
"$cli" --yes >/dev/null && mv goutput.txt long.txt
mv logs/1.dat long.dat && mv short.dat logs/1.dat
"$cli" --yes >/dev/null
same=$(cmp -s goutput.txt long.txt && echo "same table" || echo "TABLES DIFFER")
printf '| %-28s | %9s | %9s | %6s | %9s |\n' "1 GB log line" "run ms" "" "" "peak MiB"
printf '| %-28s | %9s | %9s | %6s | %9s |\n' "$same" "$run" "" "" "$peak"
cd - >/dev/null
rm -rf "$work/line"
echo

printf '| %-28s | %9s | %9s | %6s | %9s |\n' "growth" "run ms" "cat ms" "ratio" "peak MiB"
measure() {
  local name=$1 logs=$2 lines=$3 characters=$4 votes=$5
  "$make_poll" "$work/$name" "$logs" "$lines" "$characters" "$votes"
  cd "$work/$name"
  local run cat peak
  run=$(median_ms "$cli" --yes)
  cat=$(median_ms sh -c 'cat graphbase.txt logs/*.dat > /dev/null')
  peak=$(peak_mib "$cli" --yes)
  printf '| %-28s | %9s | %9s | %6s | %9s |\n' "$name ($((characters * votes)) votes)" "$run" "$cat" "$(ratio "$run" "$cat")" "$peak"
  cd - >/dev/null
  rm -rf "$work/$name"
}
measure "x1/4" 50 5000 500 500
measure "x1/2" 100 5000 500 1000
measure "x1" 200 5000 500 2000
measure "x2" 400 5000 500 4000
