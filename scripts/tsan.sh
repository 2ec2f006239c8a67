#!/usr/bin/env bash
# Builds the engine and its tests with ThreadSanitizer in their own build folder and runs the
# engine's tests once (not part of the test command: it is a third build of everything).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
BUILD=${SHOPDESK_TSAN_BUILD_DIR:-build-tsan}
JOBS=${SHOPDESK_JOBS:-4}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHOPDESK_TSAN=ON
cmake --build "$BUILD" -j "$JOBS" --target core_model_tests core_http_tests core_engine_xml_tests core_engine_tests \
  testplatform_tests fuzz_replay_xml_stream fuzz_replay_message_body fuzz_replay_http_replies fuzz_replay_stanza_readers
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp" \
  ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --timeout 900 -L engine -LE "prosody|slow|gui|bench"
