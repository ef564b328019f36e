#!/bin/sh
# Runs syougi-cli perft on every row of the shared perft reference table whose node count is at
# most LIMIT (default 600 million) and compares the counts. Exit status 1 on any difference.
#   bench/perft_reference.sh [CLI] [LIMIT]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$here/build/syougi-cli}
limit=${2:-600000000}
table=$here/../shared/data/perft_reference.tsv
[ -r "$table" ] || { echo "no reference table at $table" >&2; exit 2; }
status=0
tab=$(printf '\t')
grep -v '^#' "$table" | tail -n +2 | while IFS="$tab" read -r name sfen depth nodes sources; do
  [ "$nodes" -le "$limit" ] || continue
  start=$(date +%s.%N)
  got=$("$cli" perft "$depth" "$sfen" 2>/dev/null | tail -n 1)
  secs=$(awk "BEGIN { print $(date +%s.%N) - $start }")
  if [ "$got" = "$nodes" ]; then verdict=ok; else verdict="DIFFERS (got $got)"; status=1; fi
  printf '%-10s depth %s %14s %8.2f s %s\n' "$name" "$depth" "$nodes" "$secs" "$verdict"
  [ "$status" -eq 0 ] || exit 1
done
