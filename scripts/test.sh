#!/usr/bin/env bash
# Sets up, builds and runs every test (unit tests and the end-to-end tests under Xvfb).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
cd "$here/build"
ctest --output-on-failure -j "$(nproc)" --timeout 300
