#!/usr/bin/env bash
# Wire benchmark: how close zan64ctl's device operations come to the time their
# bytes need on the bus (10 bits a byte at 9615 bit/s: 961.5 bytes/s).
#
#   bench/wire_bench.sh [-r RUNS] [--no-build] [--shared-sim] [--logs DIR] [BUILD_DIR]
#
# Builds zan64ctl, zan64sim and TimedRun in BUILD_DIR (default build; configured
# first when it has no CMakeCache.txt) and runs each operation RUNS times
# (default 5) through `zan64ctl --device <line> --log` against `zan64sim --pace`
# (with `--rooms 100` for the two room operations: `rooms show` reads 100
# rooms, `rooms download` writes a CSV file of 100 rooms). The two bus scans
# ask all 32 addresses of the station's bus (5 devices present, the others
# reported offline: the station answers for every address, so no scan waits
# out a time-out).
# The traffic log (one line per byte burst, "<tick>:   <HEX>", every byte both
# ways, stuffing included) gives the bytes and the exchange time of each run;
# TimedRun gives the process's start and end on the same clock (CLOCK_MONOTONIC,
# of which the ticks are the milliseconds truncated to 32 bits). The table shows
# medians.
#
# Exchange time: from the first log line's tick to the last one's, plus the wire
# time of the last burst when the tool sent it (a sent burst is logged when it is
# written; the station's acknowledgement 02B0... and bus-ready 0B once they have
# come). The status run's exchange is the detection: bus request, type query,
# identification.
#
# Each run gets a station of its own: zan64sim looks at a pseudo-terminal whose
# far end was closed only every 100 ms, so a tool started just after another has
# exited finds its first bus request unanswered for up to 100 ms and asks again
# (about 60 ms lost), which a real station would not cause. --shared-sim keeps
# one station for every run, to see that.
#
# Exits 0 whatever the ratios; non-zero only when something failed to build or
# run. Run by hand; never run by ctest.
set -euo pipefail

usage() {
  echo "Usage: bench/wire_bench.sh [-r RUNS] [--no-build] [--shared-sim] [--logs DIR] [BUILD_DIR]"
  echo "  BUILD_DIR     the build folder (default build; configured when new)"
  echo "  -r RUNS       runs of each operation (default 5; the median is shown)"
  echo "  --no-build    use the binaries in BUILD_DIR as they are"
  echo "  --shared-sim  one zan64sim for every run instead of one per run"
  echo "  --logs DIR    keep every run's traffic log and times in DIR"
}

runs=5
build_it=1
shared_sim=0
logs_dir=""
build_dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    -r|--runs) [ $# -ge 2 ] || { usage >&2; exit 2; }; runs="$2"; shift 2 ;;
    --no-build) build_it=0; shift ;;
    --shared-sim) shared_sim=1; shift ;;
    --logs) [ $# -ge 2 ] || { usage >&2; exit 2; }; logs_dir="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    -*) echo "wire_bench: unknown option $1" >&2; usage >&2; exit 2 ;;
    *) [ -z "$build_dir" ] || { usage >&2; exit 2; }; build_dir="$1"; shift ;;
  esac
done
case "$runs" in ''|*[!0-9]*|0) echo "wire_bench: RUNS must be a positive number" >&2; exit 2 ;; esac
command -v awk >/dev/null || { echo "wire_bench: awk not found" >&2; exit 1; }

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${build_dir:-build}"
case "$build_dir" in /*) ;; *) build_dir="$PWD/$build_dir" ;; esac

tmp="$(mktemp -d "${TMPDIR:-/tmp}/wire_bench.XXXXXX")"
sim_pid=""
stop_sim() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
    sim_pid=""
  fi
}
cleanup() {
  stop_sim
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# shellcheck source=bench/bench_build.sh
source "$source_dir/bench/bench_build.sh"
# shellcheck source=bench/bench_procs.sh
source "$source_dir/bench/bench_procs.sh"
if [ "$build_it" -eq 1 ]; then
  bench_build wire_bench "$source_dir" "$build_dir" "$tmp" zan64ctl zan64sim TimedRun
fi

ctl="$build_dir/cli/zan64ctl"
sim="$build_dir/sim/zan64sim"
timer="$build_dir/bench/TimedRun"
bench_require wire_bench "$build_dir" "$ctl" "$sim" "$timer"

line="$tmp/line"
sim_options=""  # the extra options of the running station
# start_sim [OPTION...]: a fresh station with these extra options.
start_sim() {
  sim_options="$*"
  bench_start_sim wire_bench "$sim" "$line" "$tmp/sim.out" "$tmp/sim.err" --pace "$@"
  sim_pid=$started_pid
}

# 100 rooms for "rooms download", as "rooms export" writes them.
rooms_csv="$tmp/rooms.csv"
{
  printf 'RoomAddr,UserCode,UserName,RouterID,GatewayID\r\n'
  for i in $(seq 100); do printf '%d,%d,Resident %d,%d,%d\r\n' "$i" $((1000 + i)) "$i" $((i % 9)) $((i * 13 % 256)); done
} >"$rooms_csv"

# 1000 cards for "cards restore", as "cards backup -o FILE.csv" writes them.
cards_csv="$tmp/cards.csv"
{
  printf 'CardNo,UserCode\r\n'
  for i in $(seq 1000); do printf '%08d,%02d\r\n' $((10000000 + 7 * i)) $((i % 33)); done
} >"$cards_csv"

# name|zan64sim options|zan64ctl arguments (both split on spaces)
operations=(
  "detection (status)||status"
  "upload||upload"
  "params set, basic||params set MonTime=45"
  "params set, both groups||params set MonTime=45 ToneSelect=2"
  "tags download||tags download --project Bench --block BlockW"
  "rooms upload (show), 100|--rooms 100|rooms show"
  "rooms download, 100|--rooms 100|rooms download $rooms_csv"
  "cards backup, 1000|--cards 1000|cards backup -o $tmp/backup.acd"
  "cards restore, 1000|--cards 1000|cards restore $cards_csv"
  "bus online check, 32||bus scan"
  "bus diagnose, 32||bus scan --voltages"
)
goals=(1.20 1.10 1.10 1.10 1.25 1.10 1.10 1.10 1.10 1.15 1.15)

# Reads a traffic log ($1) and a times file ($2); prints: lines bytes first_tick
# last_tick tail_ms start_ms end_ms idle_ms, then the longest idle time: ms, log
# line number before it, the bursts on either side (first 8 bytes).
# tail_ms: the wire time of the last burst when the tool sent it, else 0.
# Idle time: a burst is taken to hold the line for its wire time from its tick
# (from its tick less its wire time for 0B and 02B0..., logged once they have
# come), queued behind the burst before; the line is idle between the end of one
# burst and the start of the next.
analyse_run() {
  awk -v timesfile="$2" '
    BEGIN {
      if ((getline t < timesfile) <= 0) { print "wire_bench: no times" > "/dev/stderr"; exit 1 }
      split(t, tv, " "); start = tv[1]; end = tv[2]
      byte_ms = 10000 / 9615
    }
    /^[0-9]+:   [0-9A-Fa-f]+$/ {
      split($0, field, ":   "); tick = field[1] + 0; hex = toupper(field[2]); n = length(hex) / 2
      received = (hex == "0B" || substr(hex, 1, 4) == "02B0")
      lines++; bytes += n
      if (lines == 1) { first = tick; base = tick; busy = 0 }
      at = tick - base; if (at < -2147483648) at += 4294967296
      begin = received ? at - n * byte_ms : at
      if (lines > 1 && begin > busy) {
        idle += begin - busy
        if (begin - busy > longest) {
          longest = begin - busy; longest_at = lines - 1
          longest_from = substr(prevhex, 1, 16); longest_to = substr(hex, 1, 16)
        }
      }
      busy = (begin > busy ? begin : busy) + n * byte_ms
      prevn = n; prevhex = hex; last = tick; last_received = received
    }
    END {
      if (lines == 0) { print "wire_bench: no traffic logged" > "/dev/stderr"; exit 1 }
      if (longest_at == 0) { longest_from = "-"; longest_to = "-" }
      printf "%d %d %d %d %.3f %.3f %.3f %.1f %.1f %d %s %s\n", lines, bytes, first, last,
             last_received ? 0 : prevn * byte_ms, start, end, idle, longest, longest_at, longest_from, longest_to
    }' "$1"
}

records="$tmp/records"
: >"$records"
[ -z "$logs_dir" ] || mkdir -p "$logs_dir"
commit="$(bench_commit "$source_dir")"
echo "wire_bench: $runs runs of ${#operations[@]} operations against zan64sim --pace" \
     "($(date -u '+%Y-%m-%d %H:%M UTC'), $commit)" >&2
for index in "${!operations[@]}"; do
  name="${operations[$index]%%|*}"
  rest="${operations[$index]#*|}"
  read -r -a station_options <<<"${rest%%|*}"
  read -r -a arguments <<<"${rest#*|}"
  # A shared station is replaced only when an operation needs other contents.
  if [ "$shared_sim" -eq 1 ] && { [ -z "$sim_pid" ] || [ "$sim_options" != "${station_options[*]}" ]; }; then
    stop_sim
    start_sim "${station_options[@]}"
  fi
  for run in $(seq "$runs"); do
    [ "$shared_sim" -eq 1 ] || start_sim "${station_options[@]}"
    status=0
    "$timer" "$tmp/times" "$ctl" --device "$line" --log "${arguments[@]}" >"$tmp/out" 2>"$tmp/err" || status=$?
    if [ "$status" -ne 0 ]; then
      echo "wire_bench: '$name' failed (exit $status): zan64ctl --device $line --log ${arguments[*]}" >&2
      grep -v '^[0-9]*:   ' "$tmp/err" | tail -n 10 >&2 || true
      exit 1
    fi
    if ! kill -0 "$sim_pid" 2>/dev/null; then
      echo "wire_bench: zan64sim ended during '$name':" >&2
      cat "$tmp/sim.err" >&2
      exit 1
    fi
    [ "$shared_sim" -eq 1 ] || stop_sim
    if [ -n "$logs_dir" ]; then
      slug="$(echo "$name" | tr -c 'A-Za-z0-9\n' '_' | tr -s '_')"
      cp "$tmp/err" "$logs_dir/${index}_${slug%_}_run$run.log"
      cp "$tmp/times" "$logs_dir/${index}_${slug%_}_run$run.times"
    fi
    echo "$index $run $(analyse_run "$tmp/err" "$tmp/times")" >>"$records"
  done
done
stop_sim

names="$(printf '%s\n' "${operations[@]%%|*}")"
awk -v names="$names" -v goal_list="${goals[*]}" -v runs="$runs" -v shared="$shared_sim" '
  function median(list,    v, n, i, j, x) {
    n = split(list, v, " ")
    for (i = 2; i <= n; i++) { x = v[i] + 0; for (j = i - 1; j >= 1 && v[j] + 0 > x; j--) v[j + 1] = v[j]; v[j + 1] = x }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  function rel(tick, ms,    r) { # tick minus ms, across the 32-bit wrap of the tick
    r = tick - (ms - int(ms / 4294967296) * 4294967296)
    if (r < -2147483648) r += 4294967296
    if (r > 2147483648) r -= 4294967296
    return r
  }
  BEGIN { nops = split(names, opname, "\n"); split(goal_list, goal, " ") }
  {
    op = $1 + 1; bytes = $4; first = $5; last = $6; tail = $7; start = $8; end = $9
    B[op] = B[op] " " bytes
    if (!(op in bmin) || bytes < bmin[op]) bmin[op] = bytes
    if (!(op in bmax) || bytes > bmax[op]) bmax[op] = bytes
    E[op] = E[op] " " (last - first + tail)
    S[op] = S[op] " " (last - first)
    W[op] = W[op] " " (end - start)
    F[op] = F[op] " " rel(first, start)
    I[op] = I[op] " " rel(last, start)
    X[op] = X[op] " " (-rel(last, end))
    D[op] = D[op] " " $10
    if (!(op in pause) || $11 > pause[op]) {
      pause[op] = $11; pauserun[op] = $2; pauseat[op] = $12; pausefrom[op] = $13; pauseto[op] = $14
    }
  }
  END {
    printf "Wire benchmark: median of %d runs, %s; floor = bytes x 10 bit / 9615 bit/s\n\n", runs,
           shared ? "one zan64sim --pace for all runs" : "a fresh zan64sim --pace for each run"
    printf "%-24s %6s %9s %9s %6s %6s %4s %9s %10s %10s\n", "operation", "bytes", "floor ms", "exch ms",
           "ratio", "goal", "met", "wall ms", "start-1st", "last-exit"
    for (op = 1; op <= nops; op++) {
      bytes = median(B[op]); floor_ms = bytes * 10000 / 9615; exch = median(E[op]); ratio = exch / floor_ms
      printf "%-24s %6d %9.1f %9.1f %6.2f %6.2f %4s %9.1f %10.1f %10.1f\n", opname[op], bytes, floor_ms, exch, ratio,
             goal[op], ratio <= goal[op] + 1e-9 ? "yes" : "NO", median(W[op]), median(F[op]), median(X[op])
    }
    printf "\n"
    printf "exch ms:    first log tick to last, plus the wire time of the last burst when the tool sent it\n"
    printf "            (span alone:"
    for (op = 1; op <= nops; op++) printf " %.0f", median(S[op])
    printf " ms)\n"
    printf "wall ms:    the whole zan64ctl process, start to exit\n"
    printf "start-1st:  process start to the first byte written (start-up, opening the port)\n"
    printf "last-exit:  last log tick to process exit (closing the link, printing the log);\n"
    printf "            ticks are whole milliseconds, so these two are good to about 1 ms\n"
    printf "detection:  process start to identification (the status run'"'"'s last log line, the tool'"'"'s\n"
    printf "            acknowledgement of the identity reply): %.1f ms\n", median(I[1])
    for (op = 1; op <= nops; op++)
      if (bmin[op] != bmax[op])
        printf "note:       %s: the bytes differ between runs, %d to %d (frames repeated?)\n", opname[op], bmin[op], bmax[op]
    printf "\nIdle line between the first and the last burst (each burst taken to hold the line for its\n"
    printf "wire time, queued behind the one before): median total, and the longest stretch of all runs\n"
    for (op = 1; op <= nops; op++)
      if (pauseat[op] == 0)
        printf "  %-24s %6.1f ms; never idle\n", opname[op], median(D[op])
      else
        printf "  %-24s %6.1f ms; longest %5.1f ms, run %d, after log line %d (%s) before (%s)\n", opname[op],
               median(D[op]), pause[op], pauserun[op], pauseat[op], pausefrom[op], pauseto[op]
  }' "$records"
