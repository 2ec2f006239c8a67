#!/usr/bin/env bash
# Prints where a build's time went, from ninja's log: the summed time of every step, the sum per
# kind of step, and the slowest steps. Usage: scripts/build-times.sh [build folder] [count]
set -euo pipefail
BUILD=${1:-build}
COUNT=${2:-25}
LOG="$BUILD/.ninja_log"
[ -f "$LOG" ] || { echo "no $LOG: build first" >&2; exit 1; }

# Each output of one command shares its start and end; keep the newest entry per output.
awk -F'\t' 'NR > 1 { end[$4] = $2; start[$4] = $1 } END { for (o in end) print end[o] - start[o] "\t" o }' "$LOG" \
  | sort -rn > "$BUILD/.build-times"

awk -F'\t' '
  { total += $1
    kind = "other"
    if ($2 ~ /\.gch$|cmake_pch/) kind = "precompiled headers"
    else if ($2 ~ /unity_[0-9]+_cxx\.cxx\.o$/) kind = "unity batches"
    else if ($2 ~ /\.o$/) kind = "single units"
    else if ($2 ~ /\.so(\.[0-9.]+)?$|\.a$|(^|\/)bin\//) kind = "links"
    sum[kind] += $1; n[kind]++ }
  END {
    printf "summed step time: %.1f min\n", total / 60000
    for (k in sum) printf "  %-20s %4d steps %7.1f min\n", k, n[k], sum[k] / 60000 }' "$BUILD/.build-times"
echo "slowest $COUNT steps (seconds):"
head -n "$COUNT" "$BUILD/.build-times" | awk -F'\t' '{ printf "%8.1f  %s\n", $1 / 1000, $2 }'
