# Sourced by the tests that open the real window under a virtual X server.
#
# front_test_begin NAME: skips the test (exit 77) where there is no xvfb-run or python3, makes
#   the temporary directory $dir (removed on exit) and sets the environment the window needs.
# run_in_xvfb SECONDS PROGRAM ARGS...: runs the program on a 1280x720 virtual screen for at
#   most SECONDS with its errors in $dir/err; when it fails, prints them and exits 1.

front_test_begin() {
  local name=$1 tool
  for tool in xvfb-run python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$name skipped: $tool is not installed (apt-get install xvfb xauth python3)"
      exit 77
    fi
  done

  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT

  # Mesa and the X libraries keep some allocations for the life of the process; only our own
  # leaks matter here, and the headless tests look for those.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  # No sound card is needed: with none, the game plays silently.
  export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
}

run_in_xvfb() {
  local seconds=$1 program=$2 status
  shift 2
  timeout "$seconds" xvfb-run -a -s "-screen 0 1280x720x24" "$program" "$@" 2>"$dir/err" || {
    status=$?
    echo "$(basename "$program") failed with status $status:"
    cat "$dir/err"
    exit 1
  }
}
