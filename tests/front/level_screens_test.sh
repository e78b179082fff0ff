#!/usr/bin/env bash
# Opens the menu and plays level 1 in the window under a virtual X server and checks the
# pictures of the main menu (the 3D backdrop reaching every corner), of the level selection
# (the buttons' star yellow, the next level's green mark, the locked grey), of the start panel,
# of aiming through the scope and of a bullet-camera flight. Skips (exit 77) where there
# is no xvfb-run or python3.
# Usage: level_screens_test.sh LEVEL_SCREENS CHECK_PNG [KEEP_DIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_run_checked.sh"

screens=$1
checker=$2
keep=${3:-}

front_test_begin "level screenshot test"
mkdir "$dir/data" "$dir/shots"

run_in_xvfb 300 "$screens" "$dir/data" "$dir/shots"
if [[ -n "$keep" ]]; then mkdir -p "$keep" && cp "$dir"/shots/*.png "$keep"; fi
python3 "$checker" "$dir/shots/menu.png" 1280 720 view-corners
python3 "$checker" "$dir/shots/levels.png" 1280 720 view-corners has:255,214,51 has:77,199,92 has:92,97,107
python3 "$checker" "$dir/shots/start.png" 1280 720
python3 "$checker" "$dir/shots/scope.png" 1280 720 black-corners
python3 "$checker" "$dir/shots/bullet.png" 1280 720
