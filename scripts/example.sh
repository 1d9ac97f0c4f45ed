#!/usr/bin/env bash
# Sets up a fresh machine, builds the travolen command (release preset) and
# prints the copybook of the order entry example:
#   bash scripts/example.sh [FORM-FILE [options...]]
# Build output goes to build/release/example-build.log and is shown only
# when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

mkdir -p build/release
log=build/release/example-build.log
if ! { cmake --preset release && cmake --build --preset release --target travolen_cli; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "example: the build failed (log above, also in $log)" >&2
  exit 1
fi

if [ "$#" -eq 0 ]; then
  set -- examples/order-entry.json
fi
exec build/release/cli/travolen "$@"
