#!/usr/bin/env bash
# Builds the fuzz programs with clang and libFuzzer in their own build folder and runs one:
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# TARGET is xml_stream, message_body, http_replies or stanza_readers. New inputs go to a
# scratch corpus under the build folder, seeded from the test corpus; a crash leaves its input
# in the build folder: copy it into tests/fuzz/corpus/TARGET once it is fixed. To shrink the
# test corpus again after a long run, merge into an empty folder and put its files, with the
# named seeds and failed inputs, in place of the test corpus:
#   build-fuzz/bin/fuzz_TARGET -merge=1 NEW_FOLDER tests/fuzz/corpus/TARGET build-fuzz/corpus/TARGET
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
  exit 2
fi
TARGET=$1
SECONDS_TO_RUN=$2
shift 2

bash scripts/setup.sh
# clang with its sanitizer and libFuzzer runtimes; only this script needs them.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
missing=()
for package in "${FUZZ_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
  fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD=${SHOPDESK_FUZZ_BUILD_DIR:-build-fuzz}
JOBS=${SHOPDESK_JOBS:-4}
CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DSHOPDESK_FUZZ=ON
cmake --build "$BUILD" -j "$JOBS" --target "fuzz_$TARGET"

REPO=$PWD
BUILD=$(cd "$BUILD" && pwd)
SCRATCH="$BUILD/corpus/$TARGET"
mkdir -p "$SCRATCH"
# From the program folder, where "platform.cfg" lies. Leaks of the library singletons are noise.
cd "$BUILD/bin"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "./fuzz_$TARGET" -max_total_time="$SECONDS_TO_RUN" -rss_limit_mb=4096 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="$BUILD/" "$@" \
  "$SCRATCH" "$REPO/tests/fuzz/corpus/$TARGET"
