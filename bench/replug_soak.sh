#!/usr/bin/env bash
# Unplug soak: the window program linked to a station whose adapter is pulled
# out and put back again and again. Counts the window's new-device notices per
# cycle (one each time the station comes back), its resident memory before and
# after, and its processor time while the port is gone (no busy loop).
#
#   bench/replug_soak.sh [-c CYCLES] [-u MS] [-g MS] [--no-build] [BUILD_DIR]
#
# Builds zan64sim and zan64config in BUILD_DIR (default build; configured first
# when it has no CMakeCache.txt), starts zan64sim --log with --unplug-every MS
# (-u, default 2000: how long the line stays) and --unplug-for MS (-g, default
# 1000: how long it is gone; its link disappears meanwhile) and zan64config
# offscreen with COM1 on that link, and follows CYCLES cycles (default 100).
# A new-device notice is what the window does on one: it reads the station's
# identity (0x31) and access-card summary (0xC0); the frames come from the
# station's log, so the program needs no hook. Detections are the 0x37 queries
# of the link thread. Resident memory (VmRSS) is taken when the line goes for
# the first time and when it goes after the last cycle; the processor time
# (utime + stime) from the moment the link is gone until it is back.
# Exits non-zero when a cycle did not have exactly one notice or the program
# ended. Run by hand; never run by ctest or CI.
set -euo pipefail

usage() { sed -n '7p' "$0" | sed 's/^# *//'; }

cycles=100
plugged_ms=2000
gone_ms=1000
build_it=1
build_dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    -c) [ $# -ge 2 ] || { usage >&2; exit 2; }; cycles="$2"; shift 2 ;;
    -u) [ $# -ge 2 ] || { usage >&2; exit 2; }; plugged_ms="$2"; shift 2 ;;
    -g) [ $# -ge 2 ] || { usage >&2; exit 2; }; gone_ms="$2"; shift 2 ;;
    --no-build) build_it=0; shift ;;
    -h|--help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "replug_soak: unknown option $1" >&2; usage >&2; exit 2 ;;
    *) [ -z "$build_dir" ] || { usage >&2; exit 2; }; build_dir="$1"; shift ;;
  esac
done
for number in "$cycles" "$plugged_ms" "$gone_ms"; do
  case "$number" in ''|*[!0-9]*|0) echo "replug_soak: -c, -u and -g take positive whole numbers" >&2; exit 2 ;; esac
done
clk_tck="$(getconf CLK_TCK)"

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench/bench_build.sh
source "$source_dir/bench/bench_build.sh"
# shellcheck source=bench/bench_procs.sh
source "$source_dir/bench/bench_procs.sh"
bench_begin replug_soak
if [ "$build_it" -eq 1 ]; then
  bench_build replug_soak "$source_dir" "$build_dir" "$tmp" zan64sim zan64config
fi
sim="$build_dir/sim/zan64sim"
app="$build_dir/src/app/zan64config"
bench_require replug_soak "$build_dir" "$sim" "$app"

line="$tmp/line"
frames="$tmp/sim.err"
bench_start_sim replug_soak "$sim" "$line" "$tmp/sim.out" "$frames" --log \
  --unplug-every "$plugged_ms" --unplug-for "$gone_ms"
bench_start_app "$app" "$tmp/app" "$line"
app_pid=$started_pid

# wait_line gone|back: waits (at most a minute) until the link is gone or back,
# looking every 10 ms; exits when the program ended meanwhile.
wait_line() {
  local waited
  for waited in $(seq 6000); do
    if [ "$1" = gone ]; then [ -e "$line" ] || return 0; else [ -e "$line" ] && return 0; fi
    if [ $((waited % 50)) -eq 0 ] && ! kill -0 "$app_pid" 2>/dev/null; then
      echo "replug_soak: zan64config ended:" >&2
      tail -n 20 "$tmp/app.log" >&2
      exit 1
    fi
    sleep 0.01
  done
  echo "replug_soak: the line was not $1 within a minute" >&2
  exit 1
}

# frames_since LINE CODE: how many frames with this code the station received
# after line LINE of its log.
frames_since() { tail -n +"$(($1 + 1))" "$frames" | grep -c "^received $2:" || true; }

commit="$(bench_commit "$source_dir")"
echo "replug_soak: $cycles cycles, line there ${plugged_ms} ms, gone ${gone_ms} ms ($(date -u '+%Y-%m-%d %H:%M UTC'), $commit)" >&2

# The first link: the line goes for the first time once the program has had it for -u ms.
wait_line gone
first_notices="$(frames_since 0 31)"
rss_before="$(bench_rss_kb "$app_pid")"
ticks_start="$(bench_cpu_ticks "$app_pid")"
start_ns="$(date +%s%N)"
gone_ticks=0 gone_ns=0 wrong_cycles=0 min_notices="" max_notices=0 detections_total=0
for cycle in $(seq "$cycles"); do
  # Gone now: until the line is back, the program has only its port to wait for.
  log_line="$(wc -l <"$frames")"
  ticks_gone="$(bench_cpu_ticks "$app_pid")"
  ns_gone="$(date +%s%N)"
  wait_line back
  gone_ticks=$((gone_ticks + $(bench_cpu_ticks "$app_pid") - ticks_gone))
  gone_ns=$((gone_ns + $(date +%s%N) - ns_gone))
  wait_line gone
  notices="$(frames_since "$log_line" 31)"
  summaries="$(frames_since "$log_line" C0)"
  detections="$(frames_since "$log_line" 37)"
  detections_total=$((detections_total + detections))
  [ -n "$min_notices" ] && [ "$min_notices" -le "$notices" ] || min_notices="$notices"
  [ "$max_notices" -ge "$notices" ] || max_notices="$notices"
  if [ "$notices" -ne 1 ] || [ "$summaries" -ne 1 ]; then
    wrong_cycles=$((wrong_cycles + 1))
    echo "cycle $cycle: $notices identity reads (0x31), $summaries card summaries (0xC0), $detections detections (0x37)"
  fi
  if [ $((cycle % 10)) -eq 0 ]; then
    echo "cycle $cycle: resident $(bench_rss_kb "$app_pid") kB, $(( $(bench_cpu_ticks "$app_pid") - ticks_start )) ticks since the first cycle" >&2
  fi
done
rss_after="$(bench_rss_kb "$app_pid")"
total_ticks=$(($(bench_cpu_ticks "$app_pid") - ticks_start))
total_ns=$(($(date +%s%N) - start_ns))

awk -v cycles="$cycles" -v first="$first_notices" -v min="$min_notices" -v max="$max_notices" \
    -v wrong="$wrong_cycles" -v det="$detections_total" -v before="$rss_before" -v after="$rss_after" \
    -v gt="$gone_ticks" -v gns="$gone_ns" -v tt="$total_ticks" -v tns="$total_ns" -v clk="$clk_tck" 'BEGIN {
  printf "\n| Cycles | Notices a cycle (min / max) | Cycles without exactly one | Detections (0x37) a cycle | Resident before → after | CPU while the port is gone | CPU over all cycles |\n"
  printf "|---:|---:|---:|---:|---:|---:|---:|\n"
  printf "| %d | %d / %d | %d | %.1f | %.1f → %.1f MB (%+d kB) | %.2f %% of one core (%d ticks in %.0f s) | %.2f %% (%d ticks in %.0f s) |\n",
    cycles, min, max, wrong, det / cycles, before / 1024, after / 1024, after - before,
    100 * gt / clk / (gns / 1e9), gt, gns / 1e9, 100 * tt / clk / (tns / 1e9), tt, tns / 1e9
  printf "\nFirst link before the cycles: %d notice(s). One tick = 1/%d s.\n", first, clk
}'
[ "$wrong_cycles" -eq 0 ]
