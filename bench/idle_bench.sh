#!/usr/bin/env bash
# Idle benchmark: processor time and wake-ups of the programs while nothing
# happens.
#
#   bench/idle_bench.sh [-t SECONDS] [-s SECONDS] [--no-build] [BUILD_DIR]
#
# Builds zan64sim, zan64ctl and zan64config in BUILD_DIR (default build;
# configured first when it has no CMakeCache.txt), starts these side by side
#   (a) zan64sim with nobody on its line
#   (b) zan64sim with zan64config linked to it (the station of c)
#   (c) zan64config linked to b, idle (offscreen)
#   (d) zan64ctl --wait waiting for a station that never answers (zan64sim --silent, e)
#   (e) zan64sim --silent behind d
#   (f) zan64config with its port missing (adapter unplugged)
# lets them settle (-s, default 3 s), then measures for -t seconds (default 20):
# utime + stime of /proc/<pid>/stat (clock ticks of getconf CLK_TCK) and the
# context switches of every thread (/proc/<pid>/task/*/status) at the start and
# the end of the window. Voluntary switches are the wake-ups: each is a sleep the
# thread went into and came back from.
#
# zan64config runs from a temporary copy of its program folder (its Config.xml is
# created there) with COM1 set through ZAN64_COM1, QT_QPA_PLATFORM=offscreen and
# the XDG folders in the temporary folder, so nothing is left behind.
# Exits 0 whatever the figures; non-zero only when something failed to build or
# run. Run by hand; never run by ctest.
set -euo pipefail

usage() {
  echo "Usage: bench/idle_bench.sh [-t SECONDS] [-s SECONDS] [--no-build] [BUILD_DIR]"
  echo "  BUILD_DIR    the build folder (default build; configured when new)"
  echo "  -t SECONDS   length of the measuring window (default 20)"
  echo "  -s SECONDS   settling time before it (default 3)"
  echo "  --no-build   use the binaries in BUILD_DIR as they are"
}

window=20
settle=3
build_it=1
build_dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    -t) [ $# -ge 2 ] || { usage >&2; exit 2; }; window="$2"; shift 2 ;;
    -s) [ $# -ge 2 ] || { usage >&2; exit 2; }; settle="$2"; shift 2 ;;
    --no-build) build_it=0; shift ;;
    -h|--help) usage; exit 0 ;;
    -*) echo "idle_bench: unknown option $1" >&2; usage >&2; exit 2 ;;
    *) [ -z "$build_dir" ] || { usage >&2; exit 2; }; build_dir="$1"; shift ;;
  esac
done
case "$window" in ''|*[!0-9]*|0) echo "idle_bench: -t takes a whole number of seconds, at least 1" >&2; exit 2 ;; esac
case "$settle" in ''|*[!0-9]*) echo "idle_bench: -s takes a whole number of seconds" >&2; exit 2 ;; esac
command -v awk >/dev/null || { echo "idle_bench: awk not found" >&2; exit 1; }
clk_tck="$(getconf CLK_TCK)"

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench/bench_build.sh
source "$source_dir/bench/bench_build.sh"
# shellcheck source=bench/bench_procs.sh
source "$source_dir/bench/bench_procs.sh"
bench_begin idle_bench
if [ "$build_it" -eq 1 ]; then
  bench_build idle_bench "$source_dir" "$build_dir" "$tmp" zan64sim zan64ctl zan64config
fi

sim="$build_dir/sim/zan64sim"
ctl="$build_dir/cli/zan64ctl"
app="$build_dir/src/app/zan64config"
bench_require idle_bench "$build_dir" "$sim" "$ctl" "$app"

# Starts a zan64sim serving $tmp/$1 with the further options given; sets started_pid.
start_sim() {
  local name="$1"
  shift
  bench_start_sim idle_bench "$sim" "$tmp/$name" "$tmp/$name.out" "$tmp/$name.err" "$@"
}

# Starts zan64config from a copy of its program folder $tmp/$1 with COM1 = $2; sets started_pid.
start_app() {
  bench_start_app "$app" "$tmp/$1" "$2"
}

# Prints "tid voluntary nonvoluntary ticks name" for each thread of a process, one
# a line (ticks: the thread's utime + stime).
sample_threads() {
  local task stat
  for task in /proc/"$1"/task/*; do
    stat="$(cat "$task/stat" 2>/dev/null)" || continue
    stat="${stat##*) }"
    awk -v tid="${task##*/}" -v stat="$stat" '/^Name:/ { sub(/^Name:[ \t]*/, ""); name = $0 }
      /^voluntary_ctxt_switches:/ { vol = $2 } /^nonvoluntary_ctxt_switches:/ { invol = $2 }
      END { split(stat, f, " "); printf "%s %d %d %d %s\n", tid, vol, invol, f[12] + f[13], name }' \
      "$task/status" 2>/dev/null || true
  done
}

labels=()
watched=()
watch() { labels+=("$1"); watched+=("$2"); }

start_sim lonely
watch "(a) zan64sim, nobody on its line" "$started_pid"
start_sim linked
linked_sim=$started_pid
start_app app-linked "$tmp/linked"
watch "(b) zan64sim, zan64config linked" "$linked_sim"
watch "(c) zan64config, linked, idle" "$started_pid"
start_sim silent --silent
silent_sim=$started_pid
"$ctl" --device "$tmp/silent" --wait $((window + settle + 30)) status >"$tmp/ctl.out" 2>"$tmp/ctl.err" &
pids+=("$!")
watch "(d) zan64ctl --wait, no answer" "$!"
watch "(e) zan64sim --silent, behind d" "$silent_sim"
start_app app-unplugged /nonexistent/ttyZAN
watch "(f) zan64config, port missing" "$started_pid"

commit="$(bench_commit "$source_dir")"
echo "idle_bench: settling ${settle} s, then measuring ${window} s ($(date -u '+%Y-%m-%d %H:%M UTC'), $commit)" >&2
# Sleeps so that a signal ends the script at once.
pause() {
  sleep "$1" &
  pids+=("$!")
  wait "$!"
}
pause "$settle"

check_alive() {
  local i
  for i in "${!watched[@]}"; do
    if ! kill -0 "${watched[$i]}" 2>/dev/null; then
      echo "idle_bench: ${labels[$i]} ended early" >&2
      for log in "$tmp"/*.err "$tmp"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 5 "$log" >&2; }
      done
      exit 1
    fi
  done
}
# sample NAME: every watched process's CPU ticks into the array NAME, and its
# threads into $tmp/threads.<i>.NAME.
sample() {
  local -n ticks="$1"
  local i
  ticks=()
  for i in "${!watched[@]}"; do
    ticks+=("$(bench_cpu_ticks "${watched[$i]}")")
    sample_threads "${watched[$i]}" >"$tmp/threads.$i.$1"
  done
}
check_alive
sample before
start_ns="$(date +%s%N)"
pause "$window"
sample after
end_ns="$(date +%s%N)"
check_alive

if grep -q 'DeviceLinked=true' "$tmp/ctl.out" 2>/dev/null; then
  echo "idle_bench: note: zan64ctl found a station behind zan64sim --silent" >&2
fi

# Context switches within the window, thread by thread: a thread that came
# within the window counts from 0; one that ended within it is left out.
# Prints "voluntary involuntary threads_at_end|tid name wake-ups/s ticks, ...".
thread_switches() {
  awk -v ns="$((end_ns - start_ns))" '
    FNR == NR { vol[$1] = $2; invol[$1] = $3; ticks[$1] = $4; next }
    { name = $5; for (k = 6; k <= NF; k++) name = name " " $k
      v = $2 - ($1 in vol ? vol[$1] : 0); n = $3 - ($1 in invol ? invol[$1] : 0); t = $4 - ($1 in ticks ? ticks[$1] : 0)
      tv += v; tn += n; threads++
      line = line sprintf("%s%s %s %.1f/s %d", line == "" ? "" : ", ", $1, name, v / (ns / 1e9), t) }
    END {
      printf "%d %d %d|%s\n", tv, tn, threads, line
    }' "$1" "$2"
}

{
  for i in "${!watched[@]}"; do
    echo "${labels[$i]}|$((after[i] - before[i]))|$(thread_switches "$tmp/threads.$i.before" "$tmp/threads.$i.after")"
  done
} | awk -F'|' -v clk="$clk_tck" -v ns="$((end_ns - start_ns))" '
  BEGIN {
    seconds = ns / 1e9
    printf "Idle benchmark: %.1f s window, CLK_TCK %d (one tick = %.3f %% of one core over the window)\n\n",
           seconds, clk, 100 / clk / seconds
    printf "%-36s %8s %6s %5s %11s %12s %8s\n", "process", "CPU %", "goal", "met", "wake-ups/s", "involunt./s", "threads"
  }
  {
    cpu = 100 * $2 / clk / seconds
    split($3, sw, " ")
    printf "%-36s %8.3f %6.1f %5s %11.1f %12.1f %8d\n", $1, cpu, 0.2, cpu <= 0.2 + 1e-9 ? "yes" : "NO",
           sw[1] / seconds, sw[2] / seconds, sw[3]
    threads[NR] = sprintf("  %-36s %s", $1, $4)
  }
  END {
    printf "\nCPU %%: utime + stime of the whole process over the window, in %% of one core\n"
    printf "wake-ups/s: voluntary context switches of its threads per second; involunt./s: preemptions;\n"
    printf "threads: at the end of the window (a thread that ended within it is not counted)\n"
    printf "\nEach thread: id, name, wake-ups per second, clock ticks of processor time in the window\n"
    for (i = 1; i <= NR; i++) print threads[i]
  }'
