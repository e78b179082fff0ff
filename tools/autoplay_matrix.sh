#!/usr/bin/env bash
# Plays every shipped level with the autoplay bot for a set of seeds and skills and prints
# the win rate of each (level, skill). Usage: tools/autoplay_matrix.sh [build-dir] [seeds] [skills...]
set -euo pipefail
build=${1:-build}
seeds=${2:-10}
shift 2 || true
skills=("$@")
[[ ${#skills[@]} -eq 0 ]] && skills=(0.9 0.2)
levels=$(python3 -c 'import json,sys; print(len(json.load(open("data/levels.json"))["levels"]))')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'level'
for s in "${skills[@]}"; do printf '\tskill %s' "$s"; done
printf '\n'
for level in $(seq 1 "$levels"); do
  printf '%s' "$level"
  for skill in "${skills[@]}"; do
    won=0
    for seed in $(seq 1 "$seeds"); do
      rm -rf "$work/data" "$work/report"
      "$build/brindlecrest" --headless --data-dir "$work/data" --level "$level" --autoplay "$skill" \
        --seed "$seed" --report "$work/report" > /dev/null
      grep -q '"won":true' "$work/report" 2>/dev/null && won=$((won + 1))
    done
    printf '\t%d/%d' "$won" "$seeds"
  done
  printf '\n'
done
