#!/usr/bin/env bash
# Builds the link tests with ThreadSanitizer in build-tsan and runs them.
# Run by hand; not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAN64_SANITIZE=thread
cmake --build build-tsan -j2 --target link_serial_port link_frames link_thread_sim link_thread_peer
export QT_QPA_PLATFORM=offscreen
# Qt is not built with ThreadSanitizer: accesses made inside its libraries (such
# as the QtTest watchdog thread) cannot be judged and are left out.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 ${TSAN_OPTIONS:-}"
ctest --test-dir build-tsan --output-on-failure -R '^link_' "$@"
