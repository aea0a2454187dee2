#!/usr/bin/env bash
# Parameter soak: Upload, `params set` of new values and a read-back, again and
# again through a noisy line, counting the runs that succeed, those that end
# with a failure message, and those that report success over wrong values.
#
#   bench/params_soak.sh [-r RUNS] [-p PERCENT] [-s SEED] [--no-build] [BUILD_DIR]
#
# Builds zan64sim and zan64ctl in BUILD_DIR (default build; configured first
# when it has no CMakeCache.txt) and starts one zan64sim whose frames come with
# stray bytes before them, a wrong checksum or no acknowledgement at all, each
# with probability PERCENT % (default 3). Each of RUNS runs (default 100) does
#   zan64ctl upload
#   zan64ctl params set NAME=VALUE...   (every basic and advanced parameter, new
#                                        values each run, drawn from SEED)
#   zan64ctl params show --json         (the read-back)
# and then reads the station's parameters until two reads in a row agree (the
# station's state; a frame that fails its checksum is never taken, so two equal
# reads are what the station holds). A run is
#   success        all three succeed, the read-back and the station hold the values set
#   clean failure  a step exits with status 1 and a message (the rest of the run is skipped)
#   WRONG          a step reported success, but the read-back or the station
#                  holds other values than those set (must never happen)
#   UNCLEAN        a step crashed, hung (killed after 300 s) or failed without a message
# Prints a line per run and the table; exits non-zero when a run was WRONG or
# UNCLEAN. Run by hand; never run by ctest or CI.
set -euo pipefail

usage() { sed -n '6p' "$0" | sed 's/^# *//'; }

runs=100
percent=3
seed=1
build_it=1
build_dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    -r) [ $# -ge 2 ] || { usage >&2; exit 2; }; runs="$2"; shift 2 ;;
    -p) [ $# -ge 2 ] || { usage >&2; exit 2; }; percent="$2"; shift 2 ;;
    -s) [ $# -ge 2 ] || { usage >&2; exit 2; }; seed="$2"; shift 2 ;;
    --no-build) build_it=0; shift ;;
    -h|--help) sed -n '2,26p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "params_soak: unknown option $1" >&2; usage >&2; exit 2 ;;
    *) [ -z "$build_dir" ] || { usage >&2; exit 2; }; build_dir="$1"; shift ;;
  esac
done
case "$runs" in ''|*[!0-9]*|0) echo "params_soak: -r takes a positive whole number" >&2; exit 2 ;; esac
case "$seed" in ''|*[!0-9]*) echo "params_soak: -s takes a whole number" >&2; exit 2 ;; esac
case "$percent" in ''|*[!0-9.]*) echo "params_soak: -p takes a percentage from 0 to 100" >&2; exit 2 ;; esac
command -v jq >/dev/null || { echo "params_soak: jq not found (apt-get install jq)" >&2; exit 1; }
probability="$(awk -v p="$percent" 'BEGIN { if (p > 100) exit 1; printf "%.4f", p / 100 }')" ||
  { echo "params_soak: -p takes a percentage from 0 to 100" >&2; exit 2; }

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench/bench_build.sh
source "$source_dir/bench/bench_build.sh"
# shellcheck source=bench/bench_procs.sh
source "$source_dir/bench/bench_procs.sh"
bench_begin params_soak
if [ "$build_it" -eq 1 ]; then
  bench_build params_soak "$source_dir" "$build_dir" "$tmp" zan64sim zan64ctl
fi
sim="$build_dir/sim/zan64sim"
ctl="$build_dir/cli/zan64ctl"
bench_require params_soak "$build_dir" "$sim" "$ctl"

line="$tmp/line"
bench_start_sim params_soak "$sim" "$line" "$tmp/sim.out" "$tmp/sim.err" --seed "$seed" \
  --garbage-prob "$probability" --corrupt-prob "$probability" --drop-ack-prob "$probability"

# ctl STEP ARGUMENT...: runs zan64ctl on the noisy line, its output in
# $tmp/STEP.out and .err; prints ok, clean (status 1 with a message) or unclean.
ctl() {
  local step="$1" status=0
  shift
  timeout 300 "$ctl" --device "$line" "$@" >"$tmp/$step.out" 2>"$tmp/$step.err" || status=$?
  if [ "$status" -eq 0 ]; then
    echo ok
  elif [ "$status" -eq 1 ] && grep -q '[^[:space:]]' "$tmp/$step.err"; then
    echo clean
  else
    echo "unclean(status $status)"
  fi
}

# The values of one run: every parameter `params set` takes, drawn anew.
draw() { echo $(($1 + RANDOM % ($2 - $1 + 1))); }
digits() { local text="" i; for ((i = 0; i < $1; i++)); do text+="$(draw "$2" "$3")"; done; echo "$text"; }
draw_values() {
  assignments=(
    "MonTime=$(draw 6 600)" "WaitTime=$(draw 10 600)" "TalkTime=$(draw 10 600)" "UnLockTime=$(draw 1 99)"
    "MonSpeak=$(draw 0 1)" "MonUnLock=$(draw 0 3)" "UnLockRelay=$(draw 0 1)" "DoorplateMode=$(draw 0 1)"
    "ToneSelect=$(draw 0 3)" "ToneVoluem=$(draw 1 15)" "DateMode=$(draw 0 1)" "TimeMode=$(draw 0 1)"
    "WorkingMode=$(draw 0 4)" "Language=$(draw 0 4)" "Unlockcode1=$(digits 4 0 9)"
    "Unlockcode2=$(digits 4 0 9)" "InputMode=$(digits 8 1 3)" "RoomTableMode=$(draw 0 1)" "QP_DCC=$(draw 0 1)"
  )
  # The same as a JSON object, as `params show --json` prints them (codes as text).
  wanted="$(printf '%s\n' "${assignments[@]}" | jq -R -s 'split("\n") | map(select(. != "") | split("=")
    | {(.[0]): (if .[0] | test("code|InputMode") then .[1] else (.[1] | tonumber) end)}) | add')"
}

# mismatches FILE: the parameters whose value in the JSON of FILE is not the one set.
mismatches() {
  jq -r --argjson want "$wanted" '. as $got | $want | to_entries[]
    | select($got[.key] != .value) | "\(.key)=\($got[.key]) (set \(.value))"' "$1" | paste -sd ' ' -
}

# station_state: reads the parameters until two reads in a row agree (at most 8
# reads); leaves them in $tmp/state.json and returns 1 when they never agree.
station_state() {
  local tries previous=""
  for tries in 1 2 3 4 5 6 7 8; do
    [ "$(ctl state params show --json)" = ok ] || { previous=""; continue; }
    if [ -n "$previous" ] && cmp -s "$tmp/state.out" "$tmp/state.prev"; then
      cp "$tmp/state.out" "$tmp/state.json"
      return 0
    fi
    cp "$tmp/state.out" "$tmp/state.prev"
    previous=1
  done
  return 1
}

commit="$(bench_commit "$source_dir")"
echo "params_soak: $runs runs at $percent % garbage, corrupted frames and dropped acknowledgements ($(date -u '+%Y-%m-%d %H:%M UTC'), $commit)" >&2

RANDOM="$seed"
successes=0 wrong=0 unclean=0 unconfirmed=0
clean_upload=0 clean_set=0 clean_show=0
start_all=$SECONDS
for run in $(seq "$runs"); do
  start=$SECONDS
  draw_values
  outcome="" detail=""
  upload="$(ctl upload upload)"
  set_result="-" show="-"
  if [ "$upload" = ok ]; then
    set_result="$(ctl set params set "${assignments[@]}")"
    if [ "$set_result" = ok ]; then
      show="$(ctl show params show --json)"
    fi
  fi
  case "$upload/$set_result/$show" in
    unclean*|*/unclean*) outcome=UNCLEAN; unclean=$((unclean + 1)) ;;
    clean/*) outcome="clean failure (upload)"; clean_upload=$((clean_upload + 1)) ;;
    ok/clean/*) outcome="clean failure (params set)"; clean_set=$((clean_set + 1)) ;;
    ok/ok/clean) outcome="clean failure (read-back)"; clean_show=$((clean_show + 1)) ;;
  esac
  if [ "$set_result" = ok ]; then
    # The set reported success: the station must hold the values, whatever the read-back did.
    if station_state; then
      detail="$(mismatches "$tmp/state.json")"
      [ -z "$detail" ] || detail="station: $detail"
    else
      unconfirmed=$((unconfirmed + 1))
      detail="station state not read"
    fi
    if [ "$show" = ok ]; then
      read_back="$(mismatches "$tmp/show.out")"
      [ -z "$read_back" ] || detail="${detail:+$detail; }read-back: $read_back"
    fi
    case "$detail" in
      ""|"station state not read") ;;
      *) outcome=WRONG; wrong=$((wrong + 1)) ;;
    esac
  fi
  if [ -z "$outcome" ]; then
    outcome=success
    successes=$((successes + 1))
  fi
  printf '%3d  upload %-8s set %-8s read-back %-8s %-28s %3d s  %s\n' "$run" "$upload" "$set_result" "$show" \
    "$outcome" $((SECONDS - start)) "$detail"
  case "$outcome" in
    "clean failure (upload)") echo "     message: $(tail -n 1 "$tmp/upload.err")" ;;
    "clean failure (params set)") echo "     message: $(tail -n 1 "$tmp/set.err")" ;;
    "clean failure (read-back)") echo "     message: $(tail -n 1 "$tmp/show.err")" ;;
  esac
  rm -f "$tmp/upload.err" "$tmp/set.err" "$tmp/show.err"
done
elapsed=$((SECONDS - start_all))

echo
echo "| Runs | Success | Clean failure: upload / set / read-back | Wrong values | Unclean ends | Station state unread | Time |"
echo "|---:|---:|---:|---:|---:|---:|---:|"
printf '| %d | %d | %d / %d / %d | %d | %d | %d | %d min %02d s |\n' "$runs" "$successes" "$clean_upload" "$clean_set" \
  "$clean_show" "$wrong" "$unclean" "$unconfirmed" $((elapsed / 60)) $((elapsed % 60))
echo
echo "Faults of zan64sim --seed $seed: --garbage-prob, --corrupt-prob and --drop-ack-prob $probability each."
[ "$wrong" -eq 0 ] && [ "$unclean" -eq 0 ]
