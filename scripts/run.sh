#!/usr/bin/env bash
# Installs what is missing, builds the client (plain Release build) and runs it against the local
# test platform when no server is configured.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

JOBS=${SHOPDESK_JOBS:-$(nproc)}
BUILD=${SHOPDESK_RELEASE_DIR:-build-release}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD" -j "$JOBS"

echo "The Shopdesk program is not built yet: the engine and controls libraries, Crashsender, Patchrunner, the test platform, the tests and the benchmarks are."
echo "Benchmark figures: run the programs of $BUILD/bin (see README), or ctest --test-dir $BUILD -L bench -V."
