# Sourced by the bench scripts: starting the simulated station and the window
# program, and reading a process's figures from /proc. The functions that start
# something add its process id to the caller's array pids, which the caller's
# clean-up ends.

# bench_start_sim NAME SIM LINK OUT ERR [OPTION...]: starts zan64sim SIM serving
# the symbolic link LINK with the options given, its standard output in OUT and
# its standard error in ERR; waits until it has printed its line and LINK exists
# (exits with its messages when it ends first); sets started_pid.
bench_start_sim() {
  local name="$1" sim="$2" link="$3" out="$4" err="$5"
  shift 5
  "$sim" --link "$link" "$@" >"$out" 2>"$err" &
  started_pid=$!
  pids+=("$started_pid")
  for _ in $(seq 250); do
    [ -s "$out" ] && [ -e "$link" ] && return 0
    kill -0 "$started_pid" 2>/dev/null || break
    sleep 0.02
  done
  echo "$name: zan64sim did not open $link:" >&2
  cat "$err" >&2
  exit 1
}

# bench_start_app APP FOLDER PORT [ARGUMENT...]: starts zan64config APP offscreen
# from a copy of its program folder in FOLDER (its Config.xml is created there)
# with COM1 = PORT and the XDG folders inside FOLDER, so nothing is left
# behind; its output goes to FOLDER.log. Sets started_pid.
bench_start_app() {
  local app="$1" folder="$2" port="$3"
  shift 3
  mkdir -p "$folder/xdg-config" "$folder/xdg-cache" "$folder/xdg-runtime"
  chmod 700 "$folder/xdg-runtime"
  cp "$app" "$folder/"
  find "$(dirname "$app")" -maxdepth 1 -iname 'Language.*' -exec cp {} "$folder/" \;
  (cd "$folder" && exec env QT_QPA_PLATFORM=offscreen ZAN64_COM1="$port" XDG_CONFIG_HOME="$folder/xdg-config" \
     XDG_CACHE_HOME="$folder/xdg-cache" XDG_RUNTIME_DIR="$folder/xdg-runtime" \
     "$folder/$(basename "$app")" "$@" >"$folder.log" 2>&1) &
  started_pid=$!
  pids+=("$started_pid")
}

# bench_cpu_ticks PID: the processor time of a process, utime + stime in clock
# ticks (all its threads, those that have ended included); 0 when it is gone.
bench_cpu_ticks() {
  local stat
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || { echo 0; return; }
  stat="${stat##*) }"   # the name in brackets may hold spaces
  echo "$stat" | awk '{ print $12 + $13 }'
}

# bench_rss_kb PID: the resident memory of a process in kB (VmRSS); 0 when it is gone.
bench_rss_kb() {
  awk '/^VmRSS:/ { print $2; found = 1 } END { if (!found) print 0 }' "/proc/$1/status" 2>/dev/null || echo 0
}

# bench_begin NAME: makes $build_dir absolute (default build), creates the
# temporary folder $tmp and sets the clean-up at exit: every process in pids is
# ended and waited for, and $tmp removed.
bench_begin() {
  build_dir="${build_dir:-build}"
  case "$build_dir" in /*) ;; *) build_dir="$PWD/$build_dir" ;; esac
  tmp="$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")"
  pids=()
  trap bench_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

bench_cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$tmp"
}

# bench_commit SOURCE_DIR: the commit measured, and whether the sources had
# uncommitted changes.
bench_commit() {
  local commit
  commit="$(git -C "$1" rev-parse --short HEAD 2>/dev/null || echo unknown)"
  git -C "$1" diff --quiet HEAD -- src sim cli CMakeLists.txt 2>/dev/null || commit="$commit + uncommitted changes to the sources"
  echo "$commit"
}
