#!/usr/bin/env bash
# Sourced by the build and test scripts: how many jobs run at once.
#   source scripts/jobs.sh
# $jobs is KELVORA_JOBS when set, else one per CPU, but no more than the memory available allows
# at 1 GiB each (the largest compile takes half of that, a sanitizer build's link about as much).
# $build_jobs holds cmake --build's arguments for that many jobs; under scripts/test.sh, which
# runs several builds at once under one make, it is empty: the builds share that make's jobs.

jobs=${KELVORA_JOBS:-}
if [ -z "$jobs" ]; then
  jobs=$(nproc)
  memory_gib=$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo)
  if [ -n "$memory_gib" ] && [ "$memory_gib" -lt "$jobs" ]; then jobs=$memory_gib; fi
  if [ "$jobs" -lt 1 ]; then jobs=1; fi
fi
build_jobs=(-j "$jobs")
case " ${MAKEFLAGS:-} " in
  *" --jobserver-auth="* | *" --jobserver-fds="*) build_jobs=() ;;
esac
