#!/usr/bin/env bash
# Peak memory of kelvora-cli where a single field is huge: one voted post whose third field is
# FIELD_MIB MiB (the check, --report and --votes, against the plain run), and a table whose one
# name or one cell is that long (--from-table). Memory must follow the poll, not its longest
# line: the check stays near the plain run, a table's row is never held whole, and a header
# costs its names (UTF-16, about twice their bytes) and little more. Prints peak resident sizes
# from /usr/bin/time and exits 1 when a bound is passed.
#   bash bench/memory.sh [FIELD_MIB]     (default 64; needs about 3 × FIELD_MIB of $TMPDIR)
# KELVORA_CLI names another build to measure.
set -euo pipefail
cd "$(dirname "$0")/.."
mib=${1:-64}
if ! command -v /usr/bin/time >/dev/null; then
  bash scripts/install-deps.sh bench
fi
jobs=$(nproc); [ "$jobs" -gt 6 ] && jobs=6
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORA_BUILD_GUI=OFF >/dev/null
cmake --build build/bench -j "$jobs" --target kelvora-cli >/dev/null
cli=${KELVORA_CLI:-$PWD/build/bench/kelvora-cli}
work=$(mktemp -d -t kelvora-memory-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/poll/logs"
cd "$work/poll"

# 「■キャラクター春野」 in CP932, its one vote, and a log whose voted post has the huge field.
printf 'logs\r\ntitle\r\n1072915200\r\n\r\n\x81\xa1\x83L\x83\x83\x83\x89\x83N\x83^\x81[\x8ft\x96\xec\r\n1072915200-0, \r\nend\r\n' \
  >graphbase.txt
{
  printf 'n<>m<>2004/01/01(\x96\xd8) 00:00:00 ID:abc'
  head -c $((mib << 20)) /dev/zero | tr '\0' 'x'
  printf '<>body<>t\r\n'
} >logs/1072915200.dat
{
  printf 'Charactor\t'
  head -c $((mib << 20)) /dev/zero | tr '\0' 'n'
  printf '\r\n'
  printf '0:00\tbad\r\n'  # refused once read: what is measured is the reading
} >header.txt
{
  printf 'Charactor\tx\r\n0:00\t'
  head -c $((mib << 20)) /dev/zero | tr '\0' '1'
  printf '\r\n'
} >row.txt

# A table with a bad row is refused (exit 1): its memory counts all the same.
peak_kb() {
  { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null || true; } | tail -1
}

run=$(peak_kb "$cli" --yes)
report=$(peak_kb "$cli" --yes --report report.tsv)
votes=$(peak_kb "$cli" --yes --votes votes.tsv)
header=$(peak_kb "$cli" --from-table header.txt --ranking ranking.txt --yes)
row=$(peak_kb "$cli" --from-table row.txt --ranking ranking.txt --yes)
field_kb=$((mib << 10))
printf '%-34s %8s KB\n' "plain run" "$run" "--report" "$report" "--votes" "$votes" \
  "--from-table, one ${mib} MiB name" "$header" "--from-table, one ${mib} MiB cell" "$row"

status=0
check_bound() {  # name, value, bound (KB)
  if [ "$2" -gt "$3" ]; then
    echo "$1: $2 KB is over the bound of $3 KB" >&2
    status=1
  fi
}
check_bound "--report" "$report" $((run * 2 + 16384))
check_bound "--votes" "$votes" $((run * 2 + 16384))
check_bound "--from-table's cell" "$row" 16384
# The name held once in UTF-16 (2 bytes a byte), and while it grows its last two buffers: at
# most about 4 × its bytes (a copy of the whole line on top of that was 5 ×).
check_bound "--from-table's name" "$header" $((field_kb * 9 / 2 + 16384))
exit $status
