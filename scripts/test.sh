#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and with
# AddressSanitizer/UndefinedBehaviorSanitizer, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build-test -DZAN64_WERROR=ON -DZAN64_SANITIZE=address,undefined
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# One test at a time: the link tests keep real time-outs (a 200 ms acknowledgement
# window), which a machine loaded by parallel sanitized tests can miss.
ctest --test-dir build-test --output-on-failure "$@"
