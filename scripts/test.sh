#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then builds the engine
# again with AddressSanitizer and UndefinedBehaviorSanitizer and runs its tests once more.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

JOBS=${SHOPDESK_JOBS:-$(nproc)}
BUILD=${SHOPDESK_BUILD_DIR:-build}
SANITIZE_BUILD=${SHOPDESK_SANITIZE_BUILD_DIR:-build-sanitize}

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build "$BUILD" -j "$JOBS"
# GUI tests need a display: one virtual X server around the whole run.
xvfb-run -a -s "-screen 0 1280x800x24" ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --timeout 300

cmake -S . -B "$SANITIZE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHOPDESK_SANITIZE=ON -DSHOPDESK_ENGINE_ONLY=ON
cmake --build "$SANITIZE_BUILD" -j "$JOBS"
# Library singletons live until exit, so leak reports are noise; undefined behaviour is fatal.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$SANITIZE_BUILD" -j "$JOBS" --output-on-failure --timeout 600 -L engine -LE "prosody|slow|gui"
