#!/usr/bin/env bash
# kelvora-cli --yes on polls of every shape, each against `cat` of the same files on the same CPUs
# (every CPU, one with taskset -c 0, two with taskset -c 0,1), with the files in the page cache.
# Times are hyperfine's medians of RUNS runs (default 11) after two warm-up runs; peak memory the
# largest "Maximum resident set size" of /usr/bin/time -v over three runs; "load" the load
# average of the last minute when the row began (the machine is shared).
#   bash bench/shapes.sh [RUNS]
# KELVORA_BEFORE names an older build to measure beside this one, in the same minutes: each
# row then gives both, and whether both wrote the same table and the same output, byte for byte.
# The real-size poll is measured against `sh -c true`.
set -euo pipefail
source "$(dirname "$0")/common.sh"
before=${KELVORA_BEFORE:-}
before_run=${before:+$before $(run_args "$before")}

source bench/shape_list.sh

echo "CPUs: $(nproc); runs per time: $runs; after: $cli${before:+; before: $before}"
echo
if [ -n "$before" ]; then
  printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' shape CPUs "cat ms" \
    "before ms (x cat)" "after ms (x cat)" "before MiB" "after MiB" load "same table"
  echo "|---|---|---|---|---|---|---|---|---|"
else
  printf '| %s | %s | %s | %s | %s | %s |\n' shape CPUs "cat ms" "ms (x cat)" MiB load
  echo "|---|---|---|---|---|---|"
fi

# Whether two builds write the same table and print the same, in the current folder.
same_output() {
  $before_run >"$work/out.before" 2>&1 || true
  cp goutput.txt "$work/table.before"
  $cli_run >"$work/out.after" 2>&1 || true
  cmp -s goutput.txt "$work/table.before" && cmp -s "$work/out.before" "$work/out.after" &&
    echo yes || echo "NO"
}

# NAME REFERENCE-COMMAND: one row for every set of CPUs, in the current folder.
measure_rows() {
  local name=$1 reference=$2 cpus=${3:-"all 0 0,1"} same=""
  [ -n "$before" ] && same=$(same_output)
  for set in $cpus; do
    local pin="" l ms
    [ "$set" != all ] && pin="taskset -c $set "
    l=$(load)
    if [ -n "$before" ]; then
      mapfile -t ms < <(hyperfine_ms "$pin$reference" "$pin$before_run" "$pin$cli_run")
      printf '| %s | %s | %s | %s (%s) | %s (%s) | %s | %s | %s | %s |\n' "$name" "$set" \
        "${ms[0]}" "${ms[1]}" "$(ratio "${ms[1]}" "${ms[0]}")" "${ms[2]}" \
        "$(ratio "${ms[2]}" "${ms[0]}")" "$(peak_mib $pin $before_run)" \
        "$(peak_mib $pin $cli_run)" "$l" "$same"
    else
      mapfile -t ms < <(hyperfine_ms "$pin$reference" "$pin$cli_run")
      printf '| %s | %s | %s | %s (%s) | %s | %s |\n' "$name" "$set" "${ms[0]}" "${ms[1]}" \
        "$(ratio "${ms[1]}" "${ms[0]}")" "$(peak_mib $pin $cli_run)" "$l"
    fi
  done
}

for entry in "${shapes[@]}"; do
  name=${entry%%|*}
  read -r -a args <<<"${entry#*|}"
  "$make_poll" "$work/shape" "${args[@]}"
  cd "$work/shape"
  if [[ $name == real-size* ]]; then
    measure_rows "$name, x sh -c true" "sh -c true" all
  else
    measure_rows "$name" "sh -c 'cat graphbase.txt logs/*.dat > /dev/null'"
  fi
  cd - >/dev/null
  rm -rf "$work/shape"
done
