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
BIN="$BUILD/bin"

# A configured server: an "im.cfg" in the program folder that the test platform did not write.
platform=""
if [ ! -f "$BIN/im.cfg" ] || [ -f "$BIN/.im.cfg-from-testplatform" ]; then
  rm -f "$BIN/im.cfg"
  log="$BUILD/testplatform.log"
  "$BIN/testplatform" "$BIN" >"$log" 2>&1 &
  platform=$!
  trap 'kill "$platform" 2>/dev/null; wait "$platform" 2>/dev/null || true' EXIT
  # It prints its addresses once the configuration files are written.
  for _ in $(seq 1 200); do
    grep -q "Stop with Ctrl-C" "$log" 2>/dev/null && break
    if ! kill -0 "$platform" 2>/dev/null; then
      echo "The local test platform did not start." >&2
      exit 1
    fi
    sleep 0.05
  done
  touch "$BIN/.im.cfg-from-testplatform"
  sed -n '/^Test platform/,/^Demo account/p' "$log"
fi

"$BIN/Shopdesk"
