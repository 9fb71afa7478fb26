#!/usr/bin/env bash
# Whole-process benchmarks of kelvora-cli --yes, with the files in the page cache, one block
# after another (each a script of its own beside this one, or a section below, sharing the
# helpers of bench/common.sh):
#  - bench/shapes.sh: polls of every shape ("large", 200 logs x 5,000 posts and 1,000,000
#    votes, and its variants) on every CPU, on one (taskset -c 0) and on two (taskset -c 0,1),
#    each against cat of the same files on the same CPUs; the real-size poll (20 logs x 1,000
#    posts, 10,000 votes) against sh -c true;
#  - a poll whose only log is one sparse 1 GB line, which must give the table of the same post
#    on a short line;
#  - the growth from a quarter of "large" to twice it.
# Times are medians of RUNS runs (default 11) after a warm-up; peak memory is the largest
# "Maximum resident set size" that /usr/bin/time -v gives over three runs.
#   bash bench/run.sh [RUNS]        (needs about 1.5 GB of space in $TMPDIR, most of it sparse)
# kelvora-cli is built without the Qt window, which also drops Qt from it (it would otherwise
# load Qt for PNG charts: a few MiB and milliseconds that are no part of the run). KELVORA_CLI
# names another build to measure, KELVORA_BEFORE an older one to measure beside it.
set -euo pipefail
source "$(dirname "$0")/common.sh"

bash bench/shapes.sh "$runs"
echo

# One log of a single line: the post at 5:00:00 and then 1 GB of NUL bytes, sparse on disk.
mkdir -p "$work/line/logs"
printf 'logs\r\ntitle\r\n1\r\n\x81\xa1\x83L\x83\x83\x83\x89\x83N\x83^\x81[A\r\n1-0, 1-1, \r\n\r\n' \
  > "$work/line/graphbase.txt"
printf 'a<>b<>2004/01/01 05:00:00<>' > "$work/line/logs/1.dat"
cp "$work/line/logs/1.dat" "$work/line/short.dat"
truncate -s 1G "$work/line/logs/1.dat"
cd "$work/line"
run=$(median_ms $cli_run)
peak=$(peak_mib $cli_run)
$cli_run >/dev/null && mv goutput.txt long.txt
mv logs/1.dat long.dat && mv short.dat logs/1.dat
$cli_run >/dev/null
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
  run=$(median_ms $cli_run)
  cat=$(median_ms sh -c 'cat graphbase.txt logs/*.dat > /dev/null')
  peak=$(peak_mib $cli_run)
  printf '| %-28s | %9s | %9s | %6s | %9s |\n' "$name ($((characters * votes)) votes)" "$run" "$cat" "$(ratio "$run" "$cat")" "$peak"
  cd - >/dev/null
  rm -rf "$work/$name"
}
measure "x1/4" 50 5000 500 500
measure "x1/2" 100 5000 500 1000
measure "x1" 200 5000 500 2000
measure "x2" 400 5000 500 4000
