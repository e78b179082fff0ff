#!/usr/bin/env bash
# Plays headless battles from the menu's battle button with the autoplay bot for a set of seeds
# and skills, and prints for each skill the bot's wins, losses and ties against the opponent and
# the opponent's score distribution per turn (how many of its turns 1, 2, 3 ... scored 0 to 11).
# Usage: tools/battle_matrix.sh [build-dir] [seeds] [platform] [skills...]
#   default: build 100 android 0.9 0.5 0.2; the runs go JOBS at a time (default: the cores).
set -euo pipefail
build=${1:-build}
seeds=${2:-100}
platform=${3:-android}
shift 3 || shift $#
skills=("$@")
[[ ${#skills[@]} -eq 0 ]] && skills=(0.9 0.5 0.2)
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for skill in "${skills[@]}"; do
  for seed in $(seq 1 "$seeds"); do printf '%s %s\n' "$skill" "$seed"; done
done | xargs -P "$jobs" -n 2 sh -c '
  run="$0/$3-$4"
  mkdir -p "$run"
  "$1/brindlecrest" --headless --battle --autoplay "$3" --seed "$4" --platform "$2" \
    --data-dir "$run/data" --report "$run/report.json" > /dev/null 2> "$run/err" || {
    echo "battle_matrix: skill $3 seed $4 failed:" >&2; cat "$run/err" >&2; exit 255; }
' "$work" "$build" "$platform"

python3 - "$work" "$platform" "${skills[@]}" <<'PY'
import json, pathlib, sys
work, platform, skills = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3:]
top = 11
for skill in skills:
    results = {"won": 0, "lost": 0, "tie": 0}
    per_turn = []
    runs = sorted(work.glob(f"{skill}-*/report.json"))
    for report in runs:
        lines = [json.loads(line) for line in report.read_text().splitlines() if line.strip()]
        battles = [line for line in lines if line.get("mode") == "battle"]
        if len(battles) != 1:
            sys.exit(f"battle_matrix: {report} holds {len(battles)} battles, not one")
        battle = battles[0]
        results[battle["result"]] += 1
        for turn, score in enumerate(battle["opponent_turns"]):
            while len(per_turn) <= turn:
                per_turn.append([0] * (top + 1))
            per_turn[turn][min(max(score, 0), top)] += 1
    print(f"skill {skill} ({platform}, {len(runs)} battles): won {results['won']}, lost {results['lost']}, tie {results['tie']}")
    print("  opponent's score " + " ".join(f"{s:>3}" for s in range(top + 1)))
    for turn, counts in enumerate(per_turn, 1):
        print(f"  turn {turn}          " + " ".join(f"{c:>3}" for c in counts))
PY
