#!/usr/bin/env bash
# Speaks the mission's radio lines with espeak-ng and shapes them with sox into the small WAV
# files of data/voice/ (22050 Hz, mono, 16-bit PCM): silence trimmed at both ends, a radio's
# narrow band with a little grit, peaks at -1 dB. The files are committed, so neither tool is
# needed to build or play the game; run this again only to change a line.
#   tools/make_voice.sh [OUT_DIR]        (default: data/voice beside this script's tree)
set -euo pipefail

for tool in espeak-ng sox; do
  command -v "$tool" >/dev/null || { echo "make_voice: $tool is missing (apt-get install espeak-ng sox)" >&2; exit 1; }
done

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/data/voice}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# name|espeak voice|words per minute|pitch|line
lines=(
  "complete_sound|en-us+m3|175|45|Objective complete."
  "dont_waste_bullet|en-us+m3|190|40|Don't waste bullets!"
  "golden_bullet|en-us+m1|165|35|Golden bullet!"
  "head_shot|en-us+m3|180|45|Head shot!"
  "looser|en-us+m1|165|30|You lose."
  "open_fire|en-us+m3|190|50|Open fire!"
  "random_military_sound|en-us+m7|200|55|Move, move, move!"
  "request_air_support|en-us+m1|185|40|Requesting air support!"
  "shoot_for_head|en-us+m3|185|45|Aim for the head!"
  "try_again|en-us+m1|175|40|Try again, soldier."
  "try_some_time|en-us+m1|175|35|Try some other time."
  "under_heavy_fire|en-us+m7|200|60|We are under heavy fire!"
  "you_are_notgood|en-us+m1|175|35|You are not good enough."
  "you_not_forjob|en-us+m1|175|35|You are not fit for this job."
  "you_are_spotted|en-us+m3|190|55|You have been spotted!"
  "mans_left_0|en-us+m3|185|45|One man left."
  "mans_left_1|en-us+m3|185|45|Two men left."
  "mans_left_2|en-us+m3|185|45|Three men left."
  "kill_them_all_0|en-us+m3|185|50|Kill them all!"
  "kill_them_all_1|en-us+m7|190|50|Take them all out!"
  "kill_them_all_2|en-us+m1|185|40|Leave no one standing!"
  "mission_accom_0|en-us+m1|175|40|Mission accomplished."
  "mission_accom_1|en-us+m3|180|45|Good work, sniper. Mission accomplished."
  "mission_accom_2|en-us+m7|185|45|Targets down. Well done."
  "generic_mission_fail_0|en-us+m1|170|35|Mission failed."
  "generic_mission_fail_1|en-us+m3|180|40|We lost this one. Fall back."
  "generic_mission_fail_2|en-us+m7|180|40|Mission failed. Regroup and try again."
)

for entry in "${lines[@]}"; do
  IFS='|' read -r name voice speed pitch words <<<"$entry"
  espeak-ng -v "$voice" -s "$speed" -p "$pitch" -a 180 -w "$tmp/$name.raw.wav" "$words"
  # -D: no dither, so the same lines give the same files on every run.
  sox -D "$tmp/$name.raw.wav" -r 22050 -c 1 -b 16 "$out/$name.wav" \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse \
    gain -6 highpass 300 lowpass 3400 overdrive 4 norm -1
done

total=$(du -cb "$out"/*.wav | tail -1 | cut -f1)
echo "make_voice: ${#lines[@]} clips in $out, $total bytes"
