#!/usr/bin/env bash
# Installs what is missing, builds the tool and starts it. Without arguments it
# starts demo mode against the built-in simulated door station; pass other
# arguments (for example nothing but "--") to run against a real adapter.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build
args=("$@")
[ ${#args[@]} -eq 0 ] && args=(--demo)
[ "${args[0]}" = "--" ] && args=("${args[@]:1}")
exec build/src/app/zan64config "${args[@]}"
