#!/usr/bin/env bash
# Fails when a headless program links a display, graphics or sound library: the headless
# game and its tests must build and run on a machine without them.
# Usage: no_display_libs.sh PROGRAM...
set -euo pipefail
status=0
for program in "$@"; do
  if found=$(ldd "$program" | grep -Ei 'libSDL2|libGL|libGLEW|libopenal|libX11'); then
    echo "$program links display libraries:"
    echo "$found"
    status=1
  fi
done
exit $status
