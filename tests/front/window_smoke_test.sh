#!/usr/bin/env bash
# Opens the real window under a virtual X server, draws 30 frames of a small scene and checks
# the screenshot of the last one, then does the same with the 3D view drawn at half the
# window's resolution, which must still fill the window. Skips (exit 77) where there is no
# xvfb-run or python3.
# Usage: window_smoke_test.sh FRONT_SMOKE CHECK_PNG [KEEP_SCREENSHOT_AS]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_run_checked.sh"

smoke=$1
checker=$2
keep=${3:-}

front_test_begin "window smoke test"
shot="$dir/frame.png"

run_in_xvfb 120 "$smoke" "$shot" 30
cat "$dir/err"
python3 "$checker" "$shot" 1280 720 sky-ground compressed
if [[ -n "$keep" ]]; then cp "$shot" "$keep"; fi

half="$dir/half.png"
run_in_xvfb 120 "$smoke" "$half" 30 0.5
grep -q "render scale down to 0.50" "$dir/err" || { echo "the half-scale run did not draw at 0.5:"; cat "$dir/err"; exit 1; }
python3 "$checker" "$half" 1280 720 sky-ground view-corners
