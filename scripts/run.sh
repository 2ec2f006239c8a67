#!/usr/bin/env bash
# Installs what is missing, builds the client and runs it against the local test platform
# when no server is configured.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
echo "The Shopdesk program is not built yet: only the engine library and its tests exist."
echo "Run scripts/test.sh to build them and run every test."
