#!/usr/bin/env bash
# Opens the menu and plays level 1 in the window under a virtual X server and checks the
# pictures of the main menu (the 3D backdrop reaching every corner), of the level selection
# (the buttons' star yellow, the next level's green mark, the locked grey), of the start panel,
# of aiming through the scope, of a bullet-camera flight and of the hit marker after it; then
# plays an island level and checks its open view for the island's colours. The first island
# level of the shipped level file is played; while it has none, level 1 is made an island level
# in a copy of the game data. Skips (exit 77) where there is no xvfb-run or python3.
# Usage: level_screens_test.sh LEVEL_SCREENS CHECK_PNG [KEEP_DIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_run_checked.sh"

screens=$1
checker=$2
keep=${3:-}
shipped_data="$(cd "$(dirname "$checker")/../../data" && pwd)"

front_test_begin "level screenshot test"
mkdir "$dir/data" "$dir/shots" "$dir/island_store"

run_in_xvfb 300 "$screens" "$dir/data" "$dir/shots"

# The island level to play, and the data folder that holds it.
cp -r "$shipped_data" "$dir/island_data"
island_level=$(python3 - "$dir/island_data/levels.json" <<'PY'
import json, sys
path = sys.argv[1]
with open(path) as f:
    data = json.load(f)
islands = [level["level"] for level in data["levels"] if level.get("type") == "island"]
if not islands:
    # Level 1 on the island: anchored at the nest, boards standing on the battle ground
    # (the nest at (0, 14, -112.5), the battle ground at height 2.5; see content/island_art.h).
    nest = (0.0, 14.0, -112.5)
    level = data["levels"][0]
    level.update(type="island", anchor={"position": list(nest), "rotation": [0, 0, 0]},
                 player_start_pos=[0.0, 1.6, 0.0], should_not_fog=False, enemies=[], blockers=[],
                 boards=[{"position": [x - nest[0], 3.8 - nest[1], z - nest[2]], "rotation": [0, 0, 0], "size": 0.8}
                         for x, z in ((-20, -40), (10, -20), (30, 10), (-40, 30), (0, 60))])
    with open(path, "w") as f:
        json.dump(data, f)
    islands = [level["level"]]
print(islands[0])
PY
)
BC_DATA_DIR="$dir/island_data" run_in_xvfb 300 "$screens" "$dir/island_store" "$dir/shots" --island "$island_level"

if [[ -n "$keep" ]]; then mkdir -p "$keep" && cp "$dir"/shots/*.png "$keep"; fi
python3 "$checker" "$dir/shots/menu.png" 1280 720 view-corners
python3 "$checker" "$dir/shots/levels.png" 1280 720 view-corners has:255,214,51 has:77,199,92 has:92,97,107
python3 "$checker" "$dir/shots/start.png" 1280 720
python3 "$checker" "$dir/shots/scope.png" 1280 720 black-corners
python3 "$checker" "$dir/shots/bullet.png" 1280 720
python3 "$checker" "$dir/shots/hit.png" 1280 720
python3 "$checker" "$dir/shots/island.png" 1280 720 island-colours
