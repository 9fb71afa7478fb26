#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60) from a copy of
# its seed corpus, side by side; a crash fails the script with its input saved in
# build/fuzz/artifacts/.
#   bash fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz/run.sh: SECONDS must be a whole number of seconds above 0, not \"$seconds\"" >&2
  exit 2
fi
# clang++ with libFuzzer's runtime: asked of the compiler itself, by linking an empty target.
can_fuzz() {
  command -v clang++ >/dev/null &&
    printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' |
    clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null
}
if ! can_fuzz; then
  bash scripts/install-deps.sh fuzz
fi
cmake --preset fuzz >/dev/null
source scripts/jobs.sh
targets=(post_time log run check extract)
cmake --build --preset fuzz "${build_jobs[@]}" --target "${targets[@]/#/fuzz_}"
artifacts=$PWD/build/fuzz/artifacts
mkdir -p "$artifacts"
# Each target runs the whole time on a CPU of its own: all at once when there are enough CPUs,
# else as many at a time as there are. Its exit status goes into a file beside its log.
fuzz_one() {
  local target=$1 corpus status=0
  corpus=$(mktemp -d -t "kelvora-corpus-$target-XXXXXX")
  cp "fuzz/corpus/$target"/* "$corpus"/
  "build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" "$corpus" >"$artifacts/$target.log" 2>&1 || status=$?
  rm -rf "$corpus"
  echo "$status" >"$artifacts/$target.status"
}
rm -f "$artifacts"/*.status
at_once=$((jobs < ${#targets[@]} ? jobs : ${#targets[@]}))
echo "== ${targets[*]/#/fuzz_} for ${seconds}s each, $at_once at once"
# Stopped early (a signal, a failing step), the script takes the fuzzers it started with it.
stop_fuzzers() {
  for job in $(jobs -p); do
    pkill -TERM -P "$job" 2>/dev/null || true
    kill "$job" 2>/dev/null || true
  done
}
trap stop_fuzzers EXIT
trap 'exit 143' TERM INT
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$at_once" ]; then
    wait -n
    running=$((running - 1))
  fi
  fuzz_one "$target" </dev/null &
  running=$((running + 1))
done
wait
failed=0
for target in "${targets[@]}"; do
  echo "== fuzz_$target"
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$artifacts/$target.log" || true
  status=$(cat "$artifacts/$target.status" 2>/dev/null || echo "none: the run did not start")
  if [ "$status" != 0 ]; then
    tail -n 40 "$artifacts/$target.log" >&2
    echo "fuzz_$target failed (exit $status); input in $artifacts" >&2
    failed=1
  fi
done
exit "$failed"
