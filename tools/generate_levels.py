#!/usr/bin/env python3
"""Writes data/levels.json: the shooting-range levels of mission 0 and the battle environments.

Each level places its boards on an arc in front of the firing position, further away and
smaller as the levels go on, with the goals rising in step. Run from the repository root:
    python3 tools/generate_levels.py
"""
import json
import math
import pathlib

# level: (boards, bullets, required score, total time, star time, good-shot ring, good shots, bonus bullets, distance, board radius, spread)
RANGE_LEVELS = [
    (3, 5, 15, 90, 45, 8, 1, 1, 25, 0.60, 16),
    (3, 5, 18, 90, 45, 8, 1, 1, 30, 0.60, 18),
    (4, 6, 22, 90, 45, 8, 2, 2, 35, 0.60, 20),
    (4, 6, 26, 90, 40, 9, 2, 2, 40, 0.60, 22),
    (5, 7, 30, 100, 45, 9, 2, 2, 45, 0.65, 24),
    (5, 7, 34, 100, 40, 9, 2, 3, 50, 0.65, 26),
    (5, 7, 38, 100, 40, 9, 3, 3, 60, 0.70, 28),
    (6, 8, 42, 110, 45, 9, 3, 3, 70, 0.75, 30),
    (6, 8, 46, 110, 40, 10, 2, 3, 80, 0.80, 30),
    (6, 8, 50, 120, 45, 10, 3, 4, 90, 0.85, 32),
]

EYE = [0.0, 1.6, 0.0]
# From this level on the range is windy: the HUD shows the wind drawn at the mission's start.
WINDY_FROM = 5


def arc_boards(count, distance, radius, spread, level):
    boards = []
    for i in range(count):
        t = 0.0 if count == 1 else i / (count - 1)
        angle = math.radians(-spread + 2 * spread * t)
        # Alternate the heights a little so the boards do not stand in one line.
        height = 1.5 + (0.6 if (i + level) % 2 else 0.0)
        x = round(distance * math.sin(angle), 2)
        z = round(distance * math.cos(angle), 2)
        yaw = round(math.degrees(angle), 1)
        boards.append({"position": [x, height, z], "rotation": [0, yaw, 0], "size": radius})
    return boards


def blockers(level, distance):
    if level < 4:
        return []
    # Low barriers in front of the line of boards: they catch shots aimed too low. The kind is
    # the obstacle's tag, and the rifle treats a shot stopped by a "blocker" as a wasted bullet.
    z = round(distance * 0.6, 2)
    return [
        {"position": [-6.0, 0.4, z], "rotation": [0, 0, 0], "size": [4.0, 0.8, 0.4], "kind": "blocker"},
        {"position": [6.0, 0.4, z], "rotation": [0, 0, 0], "size": [4.0, 0.8, 0.4], "kind": "blocker"},
    ]


def range_level(number, row):
    boards, bullets, required, total, star, ring, good, bonus, distance, radius, spread = row
    return {
        "level": number,
        "type": "shooting_range",
        "anchor": {"position": [0, 0, 0], "rotation": [0, 0, 0]},
        "player_start_pos": EYE,
        "rot_x_limits": [spread + 15, -(spread + 15), 0],
        "is_wind": number >= WINDY_FROM,
        "should_not_fog": number <= 3,
        "require_score": required,
        "more_than_rings": good,
        "total_bullets": bullets,
        "save_bullets": bonus,
        "total_time": total,
        "star_time": star,
        "more_than_value": ring,
        "boards": arc_boards(boards, distance, radius, spread, number),
        "blockers": blockers(number, distance),
        "enemies": [],
    }


def battle_environment(index):
    distance = 40 + 15 * index
    return {
        "type": "shooting_range",
        "anchor": {"position": [0, 0, 0], "rotation": [0, 0, 0]},
        "player_start_pos": EYE,
        "rot_x_limits": [40, -40, 0],
        "AI_rot_values_x": [30, -30, 0],
        "AI_rot_values_y": [10, -10, 0],
        "number_of_rounds": 3,
        "require_score": 1,
        "more_than_rings": 0,
        "total_bullets": 3,
        "save_bullets": 0,
        "total_time": 20,
        "star_time": 0,
        "more_than_value": 9,
        "boards": arc_boards(3, distance, 0.7, 20, index),
        "blockers": [],
        "enemies": [],
    }


def main():
    data = {
        "levels": [range_level(i + 1, row) for i, row in enumerate(RANGE_LEVELS)],
        "battle_environments": [battle_environment(i) for i in range(3)],
    }
    out = pathlib.Path(__file__).resolve().parent.parent / "data" / "levels.json"
    out.write_text(json.dumps(data, indent=1) + "\n")
    print(f"wrote {out}: {len(data['levels'])} levels, {len(data['battle_environments'])} battle environments")


if __name__ == "__main__":
    main()
