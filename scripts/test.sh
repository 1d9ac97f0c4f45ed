#!/usr/bin/env bash
# Runs every test: the native suite (release), the same suite under
# AddressSanitizer + UndefinedBehaviorSanitizer (both with the
# allocation-failure loop), the thread test under ThreadSanitizer, a short
# run of each fuzz target, and the Windows build's suite under Wine with ANSI
# code pages 1252 and 932.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --windows

# Each workflow preset configures, builds and tests; ctest runs as many
# tests at once as there are processors.
export CTEST_PARALLEL_LEVEL=$(nproc)
for preset in release debug-asan; do
  echo "== $preset"
  cmake --workflow --preset "$preset"
done

# Eight threads converting at once, under ThreadSanitizer.
echo "== tsan"
cmake --workflow --preset tsan

# Each fuzz target for 30 seconds, both at once.
bash scripts/fuzz.sh -t 30

bash scripts/test-windows.sh
