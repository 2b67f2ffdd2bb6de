#!/usr/bin/env bash
# Sets up, builds and runs every test (unit tests and the end-to-end tests under Xvfb), then
# makes the instrumented build with clang (build-sanitize/: the GUI-free libraries only) and
# runs the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and each
# record reader's fuzz target for a bounded time (QUILVANE_FUZZ_SECONDS, 20 s by default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
status=0
(cd "$here/build" && ctest --output-on-failure -j "$(nproc)" --timeout 300) || status=1

cmake -S "$here" -B "$here/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILVANE_SANITIZED=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQUILVANE_FUZZ_SECONDS="${QUILVANE_FUZZ_SECONDS:-20}" > /dev/null
cmake --build "$here/build-sanitize" -j "$(nproc)"
(cd "$here/build-sanitize" && ctest --output-on-failure -j "$(nproc)" --timeout 300) || status=1
exit $status
