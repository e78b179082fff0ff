#!/usr/bin/env bash
# Plays level 1 in the window under a virtual X server and checks the pictures of the start
# panel, of aiming through the scope and of a bullet-camera flight. Skips (exit 77) where there
# is no xvfb-run or python3.
# Usage: level_screens_test.sh LEVEL_SCREENS CHECK_PNG [KEEP_DIR]
set -euo pipefail

screens=$1
checker=$2
keep=${3:-}

for tool in xvfb-run python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "level screenshot test skipped: $tool is not installed (apt-get install xvfb xauth python3)"
    exit 77
  fi
done

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/data" "$dir/shots"

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

timeout 300 xvfb-run -a -s "-screen 0 1280x720x24" "$screens" "$dir/data" "$dir/shots" 2>"$dir/err" || {
  status=$?
  echo "level_screens failed with status $status:"
  cat "$dir/err"
  exit 1
}
if [[ -n "$keep" ]]; then mkdir -p "$keep" && cp "$dir"/shots/*.png "$keep"; fi
python3 "$checker" "$dir/shots/start.png" 1280 720
python3 "$checker" "$dir/shots/scope.png" 1280 720 black-corners
python3 "$checker" "$dir/shots/bullet.png" 1280 720
