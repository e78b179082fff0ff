#!/usr/bin/env bash
# Opens the menu and plays level 1 in the window under a virtual X server and checks the
# pictures of the first run's consent dialog, of the main menu (the 3D backdrop reaching every corner), of the shop (its box, buy
# buttons and open tab), of the level selection
# (the buttons' star yellow, the next level's green mark, the locked grey), of the weapon
# selection (the first rifle's model), of the start panel,
# of aiming through the scope, of a bullet-camera flight and of the hit marker after it, and of
# the interstitial at the mission's end (its advertisement over the dark cover), of the results
# (the earned stars' gold, the goals' green ticks, the banner along the bottom); then
# plays the first shipped island level and checks its open view for the island's colours, its
# soldiers and their health bars; and opens the menu in Arabic, checked for the Arabic glyphs
# in the font (by the program) and for the 3D view in every corner; plays a battle and opens
# the menu's cross-promotion (see their parts at the end). Skips (exit 77) where there is no
# xvfb-run or python3.
# Usage: level_screens_test.sh LEVEL_SCREENS CHECK_PNG [KEEP_DIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_run_checked.sh"

screens=$1
checker=$2
keep=${3:-}
shipped_data="$(cd "$(dirname "$checker")/../../data" && pwd)"

front_test_begin "level screenshot test"
mkdir "$dir/data" "$dir/shots" "$dir/island_store" "$dir/arabic_store"

run_in_xvfb 300 "$screens" "$dir/data" "$dir/shots"

# The first island level of the shipped level file.
island_level=$(python3 - "$shipped_data/levels.json" <<'PY'
import json, sys
with open(sys.argv[1]) as f:
    islands = [level["level"] for level in json.load(f)["levels"] if level.get("type") == "island"]
if not islands:
    sys.exit("level_screens_test: the shipped level file has no island level")
print(islands[0])
PY
)
run_in_xvfb 300 "$screens" "$dir/island_store" "$dir/shots" --island "$island_level"
run_in_xvfb 300 "$screens" "$dir/arabic_store" "$dir/shots" --arabic

if [[ -n "$keep" ]]; then mkdir -p "$keep" && cp "$dir"/shots/*.png "$keep"; fi
# The first run's consent dialog: its panel, its orange Accept and Deny buttons and white text.
python3 "$checker" "$dir/shots/consent.png" 1280 720 in=280,270,720,360:has:41,48,64@20000 \
  in=280,270,720,360:has:217,158,46@5000 in=280,270,720,360:has:255,255,255@300
python3 "$checker" "$dir/shots/menu.png" 1280 720 view-corners
# The shop: its box, its orange buy buttons and the white mark of the open tab.
python3 "$checker" "$dir/shots/shop.png" 1280 720 has:51,61,79 has:217,158,46 has:255,255,255
python3 "$checker" "$dir/shots/levels.png" 1280 720 view-corners has:255,214,51 has:77,199,92 has:92,97,107
# The first rifle turning over the island: its walnut stock, in shade and lit, covers far more
# than the few stray pixels of those browns the menu's other pictures have.
python3 "$checker" "$dir/shots/weapons.png" 1280 720 view-corners has:36,20,9@500 has:75,41,18@60
python3 "$checker" "$dir/shots/start.png" 1280 720
python3 "$checker" "$dir/shots/scope.png" 1280 720 black-corners
python3 "$checker" "$dir/shots/bullet.png" 1280 720
python3 "$checker" "$dir/shots/hit.png" 1280 720
# The interstitial: its made-up advertisement's red and white rings over the dark cover; the
# results with the banner along the bottom once it is closed.
python3 "$checker" "$dir/shots/interstitial.png" 1280 720 has:216,30,25@200 has:247,247,242@200 has:12,15,22@2000
python3 "$checker" "$dir/shots/results.png" 1280 720 has:255,204,38 has:77,217,89 has:30,35,51@2000
python3 "$checker" "$dir/shots/island.png" 1280 720 island-colours health-bars
python3 "$checker" "$dir/shots/arabic.png" 1280 720 view-corners

# A battle from the menu's battle button, with a name typed into the matchmaking panel. The
# boxes are where the panels lie in a 1280x720 window (the design space scaled by 0.9 with 64
# pixels each side). The panel once the opponent is found: the player's own picture (its blue)
# and a picture in the opponent's box (many colours, where the empty box has few), both names
# and the clock in white, and the chosen continent's flag (Asia's red and yellow) in the list.
# Then an opponent's turn with its scope up (black corners) on a board (its red and blue
# rings), with the opponent's picture and both names in the battle display.
mkdir "$dir/battle_store"
run_in_xvfb 300 "$screens" "$dir/battle_store" "$dir/shots" --battle
if [[ -n "$keep" ]]; then cp "$dir"/shots/battle_*.png "$keep"; fi
python3 "$checker" "$dir/shots/battle_match.png" 1280 720 in=370,189,144,144:has:70,120,200@2000 \
  in=370,189,144,144:varied:100 in=766,189,144,144:varied:100 in=244,342,216,45:has:255,255,255@40 \
  in=640,342,216,45:has:255,255,255@40 in=550,153,180,54:has:255,255,255@40 \
  in=650,414,250,54:has:200,30,40@300 in=650,414,250,54:has:250,210,40@150
python3 "$checker" "$dir/shots/battle_opponent.png" 1280 720 black-corners board-rings in=838,9,81,81:varied:100 \
  in=64,10,300,40:has:255,255,255@40 in=1000,10,216,40:has:255,255,255@20

# The cross-promotion placements where no ad network has an ad (a copy of the game data whose
# ad networks file names none) and no catalogue server answers: the menu's banner at the
# bottom, then the interstitial the package falls back to, a second into its countdown, both
# with the placements' own preset pictures. The banner: its dark strip and green install
# button. The interstitial: the preset's hills and board over the whole view, its install
# button, and the countdown's black face over the close button.
mkdir "$dir/promo_store" "$dir/promo_data"
cp -r "$shipped_data"/. "$dir/promo_data"
printf '{"networks": [], "network_banners": false}\n' >"$dir/promo_data/ad_networks.json"
BC_DATA_DIR="$dir/promo_data" run_in_xvfb 300 "$screens" "$dir/promo_store" "$dir/shots" --cross-promotion
if [[ -n "$keep" ]]; then cp "$dir"/shots/promo_*.png "$keep"; fi
python3 "$checker" "$dir/shots/promo_banner.png" 1280 720 view-corners has:26,31,41@5000 has:51,166,77@500
python3 "$checker" "$dir/shots/promo_interstitial.png" 1280 720 has:31,77,41@20000 has:217,31,26@5000 \
  has:51,166,77@2000 has:0,0,0@400
