# Helpers of the whole-process benchmarks, sourced by bench/run.sh and the scripts beside it:
# the build they measure, and how a time, a peak memory and the machine's load are taken.
# After sourcing: $cli (kelvora-cli to measure, KELVORA_CLI overrides it), $make_poll, $runs,
# $work (a temporary folder removed at exit).

cd "$(dirname "${BASH_SOURCE[0]}")/.."
runs=${runs:-${1:-11}}
need=()
command -v /usr/bin/time >/dev/null || need+=(time)
command -v hyperfine >/dev/null || need+=(hyperfine)
if [ "${#need[@]}" -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${need[@]}" >/dev/null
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

# Medians in milliseconds, one a line, of commands given as strings, measured by hyperfine in
# one go (two warm-up runs, then $runs runs each, without a shell between).
hyperfine_ms() {
  local json=$work/hyperfine.json
  hyperfine -N -w 2 -r "$runs" -i --export-json "$json" "$@" >/dev/null 2>&1
  python3 -c 'import json, sys
for r in json.load(open(sys.argv[1]))["results"]: print("%.1f" % (r["median"] * 1000))' "$json"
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

# The load average of the last minute, as uptime gives it.
load() { awk '{print $1}' /proc/loadavg; }

# The arguments of a plain run for a build: --yes, and --no-check where the build has it (a
# build that checks every run would otherwise be measured with its check).
run_args() {
  if "$1" --help 2>/dev/null | grep -q -- --no-check; then echo "--yes --no-check"; else echo "--yes"; fi
}
cli_run="$cli $(run_args "$cli")"
