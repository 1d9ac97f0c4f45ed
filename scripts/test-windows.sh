#!/usr/bin/env bash
# The Windows leg of the tests: cross-builds the 32-bit Windows build with
# the windows preset and runs its tests under Wine twice, with the ANSI code
# page 1252 (Wine's default) and with code page 932 (a Japanese locale).
# The last line it prints is ctest's summary line: that of the first run that
# failed, or that of the last run.
set -euo pipefail
cd "$(dirname "$0")/.."

# The cross compiler, Wine and the Japanese locale (quick when present).
bash scripts/install-deps.sh --windows

jobs=$(nproc)
build=build/windows
wrapper=$PWD/cmake/toolchain-i686-mingw-wine.sh

echo "== windows"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"

export TRAVOLEN_WINEPREFIX=$PWD/$build/wineprefix
export WINEPREFIX=$TRAVOLEN_WINEPREFIX WINEDEBUG=-all
stop_wine() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
trap stop_wine EXIT

# One Wine server for both runs, started with its standard streams closed:
# otherwise the first test of each run would start it, and ctest would wait
# on the server's helper processes, which inherit that test's output pipe.
# The first start also creates the prefix.
mkdir -p "$WINEPREFIX"
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
wineserver -p </dev/null >/dev/null 2>&1
"$wrapper" wineboot --init </dev/null >/dev/null 2>&1

summary=""
failed=0
run() { # code page, locale
  echo "== windows, ANSI code page $1"
  local log
  log=$(mktemp)
  local rc
  set +e
  TRAVOLEN_WINE_LOCALE=$2 TRAVOLEN_EXPECT_ACP=$1 \
    ctest --preset windows -j "$jobs" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  set -e
  local line
  line=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1 || true)
  [ -n "$line" ] || line="ctest printed no summary (code page $1)"
  rm -f "$log"
  if [ "$failed" = 0 ]; then
    summary="$line"
    [ "$rc" = 0 ] || failed=1
  fi
}
run 1252 C.UTF-8
run 932 ja_JP.UTF-8

stop_wine
trap - EXIT
echo "$summary"
exit "$failed"
