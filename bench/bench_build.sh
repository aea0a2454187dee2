# Sourced by the bench scripts: builds what a script needs and checks it is there.

# bench_build NAME SOURCE_DIR BUILD_DIR TMP_DIR TARGET...: configures BUILD_DIR
# when it has no cache yet, builds the targets, and exits with the build's last
# lines when that fails.
bench_build() {
  local name="$1" source_dir="$2" build_dir="$3" tmp="$4"
  shift 4
  command -v cmake >/dev/null || { echo "$name: cmake not found (bash scripts/deps.sh installs it)" >&2; exit 1; }
  if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    local generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    echo "$name: configuring $build_dir" >&2
    if ! cmake -S "$source_dir" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$tmp/build.log" 2>&1; then
      tail -n 30 "$tmp/build.log" >&2
      echo "$name: configuring $build_dir failed (see above)" >&2
      exit 1
    fi
  fi
  echo "$name: building $* in $build_dir" >&2
  if ! cmake --build "$build_dir" --target "$@" >"$tmp/build.log" 2>&1; then
    tail -n 30 "$tmp/build.log" >&2
    echo "$name: the build failed (see above)" >&2
    exit 1
  fi
}

# bench_require NAME BUILD_DIR BINARY...: exits when a binary is missing.
bench_require() {
  local name="$1" build_dir="$2" binary
  shift 2
  for binary in "$@"; do
    if [ ! -x "$binary" ]; then
      echo "$name: $binary is missing: build it (cmake --build $build_dir --target $(basename "$binary")) or run without --no-build" >&2
      exit 1
    fi
  done
}
