#!/usr/bin/env bash
# Prints where a run's time went: from ninja's log the summed time of every build step, the sum
# per kind of step and the slowest steps; from CTest's log of the last run the time per label
# and the slowest tests; and, after scripts/test.sh, the wall and processor time of its build
# and of its tests. Usage: scripts/build-times.sh [build folder] [count]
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
    if ($2 ~ /unity_[0-9]+_cxx\.cxx\.o$/) kind = "unity batches"
    else if ($2 ~ /\.o$/) kind = "single units"
    else if ($2 ~ /\.so(\.[0-9.]+)?$|\.a$|(^|\/)bin\//) kind = "links"
    sum[kind] += $1; n[kind]++
    # Whose step it was: the test programs and their support, the benchmarks, or what ships.
    owner = "libraries and programs"
    if ($2 ~ /^tests\/|_tests$|(^|\/)fuzz_/) owner = "tests"
    else if ($2 ~ /^bench\/|_bench$/) owner = "benchmarks"
    part = (kind == "links") ? "links" : "compiles"
    own[owner " " part] += $1 }
  END {
    printf "summed step time: %.1f min\n", total / 60000
    for (k in sum) printf "  %-20s %4d steps %7.1f min\n", k, n[k], sum[k] / 60000
    for (k in own) printf "  %-36s %7.1f min\n", k, own[k] / 60000 }' "$BUILD/.build-times"
echo "slowest $COUNT steps (seconds):"
head -n "$COUNT" "$BUILD/.build-times" | awk -F'\t' '{ printf "%8.1f  %s\n", $1 / 1000, $2 }'

# The tests of CTest's last run: each entry's time, summed per label (an entry without a label
# counts as "none"). A program that runs whole is one entry.
TESTLOG="$BUILD/Testing/Temporary/LastTest.log"
if [ -f "$TESTLOG" ]; then
  awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 } /^Test time = / { print $4 "\t" name }' "$TESTLOG" \
    | sort -rn > "$BUILD/.test-times"
  # Listing the tests rewrites CTest's log: it is kept aside meanwhile.
  labels="$BUILD/.test-labels"
  cp "$TESTLOG" "$BUILD/.last-test-log"
  ctest --test-dir "$BUILD" -N -V 2>/dev/null \
    | awk '/^Labels: / { label = $2 } /^ *Test *#[0-9]+: / { print $3 "\t" (label == "" ? "none" : label); label = "" }' > "$labels"
  mv "$BUILD/.last-test-log" "$TESTLOG"
  echo "tests of the last run, per label (summed entry time; entries run side by side):"
  awk -F'\t' '
    FNR == NR { label[$1] = $2; next }
    { l = ($2 in label) ? label[$2] : "none"; sum[l] += $1; n[l]++; if ($1 > top[l]) { top[l] = $1; slowest[l] = $2 } }
    END { for (l in sum) printf "  %-10s %5d entries %8.1f min   longest %6.1f s  %s\n", l, n[l], sum[l] / 60, top[l], slowest[l] }' \
    "$labels" "$BUILD/.test-times" | sort -k4 -rn
  echo "slowest $COUNT test entries (seconds):"
  head -n "$COUNT" "$BUILD/.test-times" | awk -F'\t' '{ printf "%8.1f  %s\n", $1, $2 }'
fi

# Written by scripts/test.sh: "<part> <wall s> <user s> <system s>" for its build and its tests.
RUNLOG="$BUILD/.run-times"
if [ -f "$RUNLOG" ]; then
  echo "the test command's parts (wall, and processor time: user + system):"
  awk '{ printf "  %-6s %7.1f min wall %8.1f min processor (%.1f user, %.1f system)\n", $1, $2 / 60, ($3 + $4) / 60, $3 / 60, $4 / 60 }' "$RUNLOG"
fi
