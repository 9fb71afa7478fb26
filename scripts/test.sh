#!/usr/bin/env bash
# Installs the dependencies, builds Kelvora with warnings as errors and runs every test, then
# builds and runs the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the core's suite under ThreadSanitizer (a run reads logs and matches votes on threads), and
# the Windows cross build with its tests under wine (scripts/test-windows.sh), and finally the
# Debian package and the Windows archive, built and tried as a user would (test-packages.sh).
#
# The four builds run side by side under one make, sharing its jobs (scripts/jobs.sh: one per
# CPU as memory allows; KELVORA_JOBS sets the number); each build's tests start when it is done,
# and the wine prefixes are made meanwhile. The packages come last, from the same builds. Each
# step writes its output to build/test-logs/STEP.log; a failing step's end is shown here.
set -euo pipefail
cd "$(dirname "$0")/.."

steps=(dev asan tsan mingw windows-prefix packages-prefix windows packages)
# One step, run by the make below: bash scripts/test.sh --step NAME
run_step() {
  source scripts/jobs.sh
  case $1 in
    dev | asan | tsan)
      cmake --preset "$1" >/dev/null
      cmake --build --preset "$1" "${build_jobs[@]}"
      ctest --preset "$1" -j "$jobs"
      ;;
    mingw)
      cmake --preset mingw >/dev/null
      cmake --build --preset mingw "${build_jobs[@]}"
      ;;
    windows-prefix | packages-prefix)
      rm -rf "$WINEPREFIX"
      bash scripts/wine-prefix.sh null
      ;;
    windows) bash scripts/test-windows.sh ;;
    packages) bash scripts/test-packages.sh ;;
    *) echo "test.sh: no step $1 (the steps: ${steps[*]})" >&2 && return 2 ;;
  esac
}

if [ "${1:-}" = --step ]; then
  step=$2
  log=build/test-logs/$step.log
  start=$SECONDS
  # Not as an if's condition, where bash would ignore set -e and go on after a failing command.
  set +e
  (
    set -e
    run_step "$step"
  ) >"$log" 2>&1 </dev/null
  status=$?
  set -e
  if [ "$status" -eq 0 ]; then
    echo "== $step: passed in $((SECONDS - start)) s"
    # CTest's own closing lines, so that the counts show beside the steps.
    grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" || true
    exit 0
  fi
  echo "== $step: FAILED after $((SECONDS - start)) s; the end of $log:" >&2
  tail -n 150 "$log" >&2
  exit 1
fi

# The package lists are updated once for the whole run (install-deps.sh).
own_stamp=""
if [ -z "${KELVORA_APT_STAMP:-}" ]; then
  own_stamp=$(mktemp -t kelvora-apt-XXXXXX)
  export KELVORA_APT_STAMP=$own_stamp
fi
prefixes=$(mktemp -d -t kelvora-prefixes-XXXXXX)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
cleanup() {
  for prefix in "$prefixes"/*/; do
    WINEPREFIX=$prefix "$wineserver" -k >/dev/null 2>&1 || true
  done
  rm -rf "$prefixes"
  if [ -n "$own_stamp" ]; then rm -f "$own_stamp"; fi
}
trap cleanup EXIT
bash scripts/install-deps.sh build windows packages
source scripts/jobs.sh
mkdir -p build/test-logs
rm -f build/test-logs/*.log

# The windows step needs the Linux kelvora-cli (dev) to compare with and must not build it while
# the dev step does; the packages come last, as they leave stray files in examples/ for a while.
# The second prefix waits for the first, which may make the Japanese locale.
echo "== ${#steps[@]} steps, $jobs jobs at once (logs in build/test-logs/)"
make -k -j "$jobs" -f - --no-print-directory SHELL=/bin/bash all <<EOF
.PHONY: all ${steps[*]}
all: packages
windows-prefix: export WINEPREFIX = $prefixes/windows
packages-prefix: export WINEPREFIX = $prefixes/packages
windows: export KELVORA_WINE_PREFIX = $prefixes/windows
packages: export KELVORA_WINE_PREFIX = $prefixes/packages
packages-prefix: windows-prefix
windows: dev mingw windows-prefix
packages: dev asan tsan windows packages-prefix
${steps[*]}:
	+@bash scripts/test.sh --step \$@
EOF
echo "== every test passed"
