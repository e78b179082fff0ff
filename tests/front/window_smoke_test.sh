#!/usr/bin/env bash
# Opens the real window under a virtual X server, draws 30 frames of a small scene and checks
# the screenshot of the last one. Skips (exit 77) where there is no xvfb-run or python3.
# Usage: window_smoke_test.sh FRONT_SMOKE CHECK_PNG [KEEP_SCREENSHOT_AS]
set -euo pipefail

smoke=$1
checker=$2
keep=${3:-}

for tool in xvfb-run python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "window smoke test skipped: $tool is not installed (apt-get install xvfb xauth python3)"
    exit 77
  fi
done

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
shot="$dir/frame.png"

# Mesa and the X libraries keep some allocations for the life of the process; only our own
# leaks matter here, and the headless tests look for those.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# No sound card is needed: with none, the game plays silently.
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" "$smoke" "$shot" 30 2>"$dir/err" || {
  status=$?
  echo "front_smoke failed with status $status:"
  cat "$dir/err"
  exit 1
}
cat "$dir/err"
python3 "$checker" "$shot" 1280 720 sky-ground
if [[ -n "$keep" ]]; then cp "$shot" "$keep"; fi
