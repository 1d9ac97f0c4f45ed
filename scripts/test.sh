#!/usr/bin/env bash
# Runs every test: the native suite (release), the same suite under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the Windows build's
# suite under Wine with ANSI code pages 1252 and 932.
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

bash scripts/test-windows.sh
