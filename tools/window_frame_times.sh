#!/usr/bin/env bash
# Measures the windowed game's frame times per scene, its CPU use and its peak memory: plays in
# a window under a virtual X server (Mesa's software renderer), pinned to a few cores, a number
# of times, each in a fresh data directory, closing the window with SIGINT after a while so the
# game prints its --stats, and sums the runs up (the median over runs of each figure).
#
# Usage: tools/window_frame_times.sh [BINARY] [RUNS] [SECONDS] [-- GAME OPTIONS...]
#   BINARY   the game (default build-release/brindlecrest; build it with -DCMAKE_BUILD_TYPE=Release)
#   RUNS     how many runs (default 3)
#   SECONDS  how long each run plays (default 40)
# Environment: CORES (default 0,1), SIZE (default 1280x720), MODE mission (default: level LEVEL,
# default 1, played by the bot at skill SKILL, default 0.9, seed 1) or menu (the start-up and
# the main menu, untouched).
# Example: tools/window_frame_times.sh build-release/brindlecrest 3 40 -- --no-vsync
set -euo pipefail

binary=${1:-build-release/brindlecrest}
runs=${2:-3}
seconds=${3:-40}
shift $(( $# < 3 ? $# : 3 ))
[[ "${1:-}" == "--" ]] && shift
extra=("$@")
cores=${CORES:-0,1}
size=${SIZE:-1280x720}
mode=${MODE:-mission}

for tool in xvfb-run python3 taskset timeout; do
  command -v "$tool" >/dev/null || { echo "window_frame_times: $tool is missing (apt-get install xvfb xauth python3)" >&2; exit 2; }
done
[[ -x /usr/bin/time ]] || { echo "window_frame_times: /usr/bin/time is missing (apt-get install time)" >&2; exit 2; }
[[ -x "$binary" ]] || { echo "window_frame_times: no game at $binary" >&2; exit 2; }

game=(--seed 1 --stats)
[[ "$mode" == mission ]] && game+=(--level "${LEVEL:-1}" --autoplay "${SKILL:-0.9}")

busy=$(ps -eo psr=,pcpu=,comm= | awk -v cores=",$cores," 'index(cores, "," $1 ",") && $2 > 20 {print $3 " (" $2 "%)"}')
[[ -n "$busy" ]] && echo "window_frame_times: warning: busy on cores $cores: $(echo $busy)" >&2

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for run in $(seq "$runs"); do
  mkdir "$out/data$run"
  # A window asks the player for the ad consent on a first run; these runs measure a player who
  # has accepted it, so the menu and the level load without waiting on the dialog.
  "$binary" prefs set UserConsent 1 --type int --data-dir "$out/data$run" >/dev/null
  ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} xvfb-run -a -s "-screen 0 ${size}x24" \
    taskset -c "$cores" /usr/bin/time -v timeout -s INT "$seconds" \
    "$binary" "${game[@]}" --data-dir "$out/data$run" "${extra[@]}" 2>"$out/run$run.txt" || true
  grep "scene '" "$out/run$run.txt" | sed "s/^/run $run: /"
done

python3 - "$out" "$runs" <<'PY'
import re, statistics, sys
out, runs = sys.argv[1], int(sys.argv[2])
scene_line = re.compile(r"scene '(.*)': (\d+) frames; frame time median ([\d.]+) ms, 99th percentile ([\d.]+) ms, "
                        r"max ([\d.]+) ms; busy median ([\d.]+) ms, 99th percentile ([\d.]+) ms; render scale down to ([\d.]+)"
                        r"(?:; triangles median ([\d.]+), max (\d+))?")
scenes, cpu, rss = {}, [], []
for run in range(1, runs + 1):
    text = open(f"{out}/run{run}.txt").read()
    for m in scene_line.finditer(text):
        scenes.setdefault(m.group(1), []).append([float(v or 0) for v in m.groups()[1:]])
    user = re.search(r"User time \(seconds\): ([\d.]+)", text)
    system = re.search(r"System time \(seconds\): ([\d.]+)", text)
    wall = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (?:(\d+):)?(\d+):([\d.]+)", text)
    peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", text)
    if user and system and wall:
        seconds = int(wall.group(1) or 0) * 3600 + int(wall.group(2)) * 60 + float(wall.group(3))
        cpu.append((float(user.group(1)) + float(system.group(1))) / seconds)
    if peak:
        rss.append(int(peak.group(1)) / 1024)
print(f"\nmedian over {runs} runs:")
print(f"{'scene':<12} {'frames':>7} {'median':>8} {'p99':>8} {'max':>8} {'busy med':>9} {'busy p99':>9} {'scale':>6} "
      f"{'tris med':>9} {'tris max':>9}")
for name, rows in scenes.items():
    med = [statistics.median(col) for col in zip(*rows)]
    print(f"{name:<12} {med[0]:>7.0f} {med[1]:>8.2f} {med[2]:>8.2f} {med[3]:>8.2f} {med[4]:>9.2f} {med[5]:>9.2f} {med[6]:>6.2f} "
          f"{med[7]:>9.0f} {med[8]:>9.0f}")
if cpu:
    print(f"CPU use: {statistics.median(cpu):.2f} cores (user + system over wall time; runs {', '.join(f'{c:.2f}' for c in cpu)})")
if rss:
    print(f"peak RSS: {max(rss):.0f} MB (runs {', '.join(f'{r:.0f}' for r in rss)})")
PY
