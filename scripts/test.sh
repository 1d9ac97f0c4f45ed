#!/usr/bin/env bash
# Runs every test: the native suite (release), the same suite under
# AddressSanitizer + UndefinedBehaviorSanitizer (both with the
# allocation-failure loop), the thread test under ThreadSanitizer, a short
# run of each fuzz target, and the Windows build's suite under Wine with ANSI
# code pages 1252 and 932.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --windows

jobs=$(nproc)
for preset in release debug-asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

# Eight threads converting at once, under ThreadSanitizer.
echo "== tsan"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target thread_test
ctest --preset tsan

# Each fuzz target for 30 seconds, both at once.
bash scripts/fuzz.sh -t 30

bash scripts/test-windows.sh
