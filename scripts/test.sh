#!/usr/bin/env bash
# Installs what is missing, builds once with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test in that one build: engine, GUI (under Xvfb), Prosody, and each benchmark once at
# a smoke size. Benchmark figures come from the Release build of scripts/run.sh, never from here.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

JOBS=${SHOPDESK_JOBS:-$(nproc)}
BUILD=${SHOPDESK_BUILD_DIR:-build}

# Each part's wall and processor time goes to "$BUILD/.run-times" (scripts/build-times.sh
# prints it); the part's own output stays where it was.
TIMEFORMAT="%R %U %S"
timed() {
  local part=$1 status=0
  shift
  # The part itself writes to the script's stderr and inherits no further descriptor.
  { time "$@" 2>&4 4>&-; } 4>&2 2>"$BUILD/.time-$part" || status=$?
  echo "$part $(tail -n 1 "$BUILD/.time-$part")" >> "$BUILD/.run-times"
  rm -f "$BUILD/.time-$part"
  return $status
}
# Run where a failure does not stop the script by itself (set -e is off there): chained.
build() {
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHOPDESK_SANITIZE=ON &&
    cmake --build "$BUILD" -j "$JOBS"
}
mkdir -p "$BUILD"
rm -f "$BUILD/.run-times"
timed build build

# Library singletons live until exit, so leak reports are noise; undefined behaviour is fatal.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# GUI tests need a display: one virtual X server around the whole run, and a desktop session on
# it as a merchant has one: a session bus, the accessibility bus and its bridge, GSettings in
# dconf. What GLib and GTK do there (bus and portal look-ups, the bridge) is the merchant's cost.
status=0
timed tests xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- \
  ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --timeout 600 || status=$?

# Where the time went, in every run: the build's steps, the tests per label, both parts.
bash scripts/build-times.sh "$BUILD" 10
exit $status
