#!/usr/bin/env bash
# fuzz.sh [SECONDS]: installs clang and the libFuzzer runtime when missing,
# builds every fuzz target in build-fuzz/ and runs each for SECONDS (default
# 60) on a copy of its seed corpus in fuzz/corpus/, so the tree gets no new
# files. Prints each target's executions and result; fails when any crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
bash scripts/deps.sh clang libclang-rt-dev
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DZAN64_FUZZ=ON >/dev/null
cmake --build build-fuzz --target fuzz_targets
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  mkdir -p "$work/$name/corpus"
  cp "$seeds"* "$work/$name/corpus/"
  result=ok
  (cd "$work/$name" && "$root/build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 \
     -print_final_stats=1 corpus >log 2>&1) || { result=CRASH; failed=1; }
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log")
  printf '%-16s %10s executions  %s\n' "$name" "${runs:-?}" "$result"
  if [ "$result" != ok ]; then
    mkdir -p build-fuzz/crashes
    cp "$work/$name/log" "build-fuzz/crashes/$name.log"
    cp "$work/$name"/crash-* "$work/$name"/leak-* "$work/$name"/timeout-* "$work/$name"/oom-* \
       build-fuzz/crashes/ 2>/dev/null || true
    grep -m1 -E 'ERROR|runtime error|Assertion|deadly|out-of-memory|timeout' "$work/$name/log" || true
    echo "  log and input in build-fuzz/crashes/"
  fi
done
exit $failed
