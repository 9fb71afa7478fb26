#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60) from a copy of
# its seed corpus; a crash stops the script with its input saved in build/fuzz/artifacts/.
#   bash fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
# clang++ with libFuzzer's runtime: asked of the compiler itself, by linking an empty target.
can_fuzz() {
  command -v clang++ >/dev/null &&
    printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' |
    clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null
}
if ! can_fuzz; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev >/dev/null
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${KELVORA_JOBS:-$(nproc)}" \
  --target fuzz_post_time fuzz_log fuzz_run fuzz_check
artifacts=$PWD/build/fuzz/artifacts
mkdir -p "$artifacts"
for target in post_time log run check; do
  corpus=$(mktemp -d -t "kelvora-corpus-$target-XXXXXX")
  cp fuzz/corpus/$target/* "$corpus"/
  echo "== fuzz_$target for ${seconds}s"
  status=0
  build/fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" "$corpus" >"$artifacts/$target.log" 2>&1 || status=$?
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$artifacts/$target.log" || true
  rm -rf "$corpus"
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$artifacts/$target.log" >&2
    echo "fuzz_$target failed (exit $status); input in $artifacts" >&2
    exit 1
  fi
done
