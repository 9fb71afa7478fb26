#!/usr/bin/env bash
# Instructions of kelvora-cli --yes on one CPU (taskset, so one thread) for every shape of
# poll, counted by callgrind: unlike times, they do not depend on the machine's load.
#   bash bench/instructions.sh
# KELVORA_BEFORE names an older build to count beside this one. Shapes are counted four at a
# time (each valgrind is one process on one CPU).
set -euo pipefail
source "$(dirname "$0")/common.sh"
source bench/shape_list.sh
command -v valgrind >/dev/null || {
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq valgrind >/dev/null
}
before=${KELVORA_BEFORE:-}

# Total instructions of one build in the current folder, on CPU $cpu.
count() {
  local out=$work/callgrind.$BASHPID
  taskset -c "$cpu" valgrind --tool=callgrind --callgrind-out-file="$out" $1 $(run_args "$1") >/dev/null 2>&1 || true
  awk '/^summary:/ {print $2}' "$out"
  rm -f "$out"
}

# One row: NAME, then the counts in millions.
row() {
  local name=$1 dir=$2 cpu=$3 a b
  cd "$dir"
  b=$(count "$cli")
  if [ -n "$before" ]; then
    a=$(count "$before")
    awk -v n="$name" -v a="$a" -v b="$b" \
      'BEGIN {printf "| %s | %.1f M | %.1f M | %+.0f %% |\n", n, a / 1e6, b / 1e6, (b - a) * 100 / a}'
  else
    awk -v n="$name" -v b="$b" 'BEGIN {printf "| %s | %.1f M |\n", n, b / 1e6}'
  fi
}

if [ -n "$before" ]; then
  echo "| shape | before | after | change |"
  echo "|---|---|---|---|"
else
  echo "| shape | instructions |"
  echo "|---|---|"
fi
k=0
for entry in "${shapes[@]}"; do
  read -r -a args <<<"${entry#*|}"
  "$make_poll" "$work/shape$k" "${args[@]}"
  k=$((k + 1))
done
# Four at a time, printed in the list's order.
k=0
for entry in "${shapes[@]}"; do
  row "${entry%%|*}" "$work/shape$k" $((k % 4)) >"$work/row$k" &
  k=$((k + 1))
  if [ $((k % 4)) -eq 0 ]; then wait; fi
done
wait
for k in $(seq 0 $((${#shapes[@]} - 1))); do cat "$work/row$k"; done
