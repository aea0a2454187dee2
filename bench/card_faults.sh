#!/usr/bin/env bash
# Card restore through a noisy line, repeated: how often a 1000-card backup and
# restore through garbage, corrupted frames and dropped acknowledgements (3 %
# each, or PERCENT) ends with the station's cards identical, how often with a
# failure message, and whether it ever reported success over a wrong card store
# (a card lost or duplicated in the backup or on the station: the test fails
# then).
#
#   bench/card_faults.sh [-n RUNS] [-j JOBS] [-p PERCENT] [BUILD_DIR]
#
# Runs the "CSV, noisy line" row of the ops_access_cards test RUNS times
# (default 20), JOBS at a time (default 4; the runs mostly wait for lost
# replies), each with its own fault seed (ZAN64_FAULT_SEED=1, 2, ...) and the
# faults' percentage in ZAN64_FAULT_PERCENT. The test binary must have been
# built in BUILD_DIR (default build). Prints a line per run and a table. Run by
# hand; never run by ctest.
set -euo pipefail

runs=20
jobs=4
percent=3
build_dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    -n) [ $# -ge 2 ] || exit 2; runs="$2"; shift 2 ;;
    -j) [ $# -ge 2 ] || exit 2; jobs="$2"; shift 2 ;;
    -p) [ $# -ge 2 ] || exit 2; percent="$2"; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    -*) echo "card_faults: unknown option $1" >&2; exit 2 ;;
    *) build_dir="$1"; shift ;;
  esac
done
case "$percent" in ''|*[!0-9.]*) echo "card_faults: -p takes a percentage from 0 to 100" >&2; exit 2 ;; esac
test_bin="${build_dir:-build}/tests/ops/ops_access_cards"
[ -x "$test_bin" ] || { echo "card_faults: $test_bin not built" >&2; exit 1; }

tmp="$(mktemp -d "${TMPDIR:-/tmp}/card_faults.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT

one_run() {
  local seed="$1"
  local start=$SECONDS
  if ZAN64_FAULT_SEED="$seed" ZAN64_FAULT_PERCENT="$percent" QT_QPA_PLATFORM=offscreen "$test_bin" "BackupAndRestore:CSV, noisy line" \
      >"$tmp/$seed.log" 2>&1; then
    if grep -q "restore through the noisy line failed" "$tmp/$seed.log"; then
      echo "$seed failed-cleanly $((SECONDS - start))"
    else
      echo "$seed identical $((SECONDS - start))"
    fi
  else
    echo "$seed TEST-FAILED $((SECONDS - start))"
  fi
}

start_all=$SECONDS
running=0
for seed in $(seq "$runs"); do
  one_run "$seed" >>"$tmp/results" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

sort -n "$tmp/results"
identical=$(grep -c " identical " "$tmp/results" || true)
clean=$(grep -c " failed-cleanly " "$tmp/results" || true)
bad=$(grep -c " TEST-FAILED " "$tmp/results" || true)
echo "card_faults: $runs runs: $identical identical, $clean ended with a failure message, $bad test failures"
elapsed=$((SECONDS - start_all))
echo
echo "| Round trips of 1000 cards | Faults, each | Cards identical | Failure message | Success over a wrong card store | Time a run | Wall time |"
echo "|---:|---:|---:|---:|---:|---:|---:|"
awk -v runs="$runs" -v percent="$percent" -v same="$identical" -v clean="$clean" -v bad="$bad" -v jobs="$jobs" \
    -v elapsed="$elapsed" '{ t = $3; if (min == "" || t < min) min = t; if (t > max) max = t }
  END { printf "| %d | %s %% | %d | %d | %d | %d to %d s | %d min (%d at a time) |\n",
        runs, percent, same, clean, bad, min, max, int(elapsed / 60), jobs }' "$tmp/results"
for seed in $(awk '$2 != "identical" { print $1 }' "$tmp/results"); do
  echo "--- seed $seed"
  grep -E "FAIL|QWARN|failed" "$tmp/$seed.log" | head -n 5
done
[ "$bad" -eq 0 ]
