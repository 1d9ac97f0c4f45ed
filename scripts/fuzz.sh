#!/usr/bin/env bash
# Builds the fuzz preset and runs both libFuzzer targets at the same time,
# each on a working corpus seeded from fuzz/corpus, with the dictionary of
# form keys. Any finding (a crash, a leak, a broken invariant) fails it and
# is kept as build/fuzz/findings/<target>/crash-* (or leak-*, timeout-*).
#
#   scripts/fuzz.sh                  each target for 30 seconds (the test command)
#   scripts/fuzz.sh -t 600           each target for 600 seconds
#   scripts/fuzz.sh -r 50000000 -w 2 at least 50 million runs per target, two
#                                    worker processes each
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=30 runs=0 workers=1
while getopts "t:r:w:" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    r) runs=$OPTARG ;;
    w) workers=$OPTARG ;;
    *) echo "usage: scripts/fuzz.sh [-t SECONDS] [-r RUNS] [-w WORKERS]" >&2; exit 2 ;;
  esac
done

echo "== fuzz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target form_conversion_fuzzer json_reader_fuzzer

root=$PWD/build/fuzz
dict=$PWD/fuzz/forms.dict
pids=()
for target in form_conversion_fuzzer json_reader_fuzzer; do
  seeds=$PWD/fuzz/corpus/form
  [ "$target" = json_reader_fuzzer ] && seeds=$PWD/fuzz/corpus/json
  work=$root/corpus/$target findings=$root/findings/$target
  mkdir -p "$work" "$findings"
  for w in $(seq 1 "$workers"); do
    limit=(-max_total_time="$seconds")
    [ "$runs" != 0 ] && limit=(-runs=$(( (runs + workers - 1) / workers )))
    # Each worker writes what it finds into the shared working corpus.
    ( cd "$findings" && exec "$root/fuzz/$target" -dict="$dict" \
        -artifact_prefix="$findings/" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "${limit[@]}" "$work" "$seeds" ) \
      >"$root/$target.$w.log" 2>&1 &
    pids+=($!)
  done
done

status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for log in "$root"/*.log; do
  runs_done=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1)
  echo "$(basename "$log" .log): ${runs_done:-?} runs, ${cov:-cov: ?}"
done
if [ "$status" != 0 ]; then
  echo "fuzz: a target found a fault; see build/fuzz/*.log and build/fuzz/findings/" >&2
  grep -h -E 'invariant broken|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' "$root"/*.log | head -n 5 >&2
fi
exit "$status"
