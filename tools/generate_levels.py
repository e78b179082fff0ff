#!/usr/bin/env python3
"""Writes data/levels.json: the shooting-range levels and the island levels of mission 0, and the
battle environments.

Each range level places its boards on an arc in front of the firing position, further away and
smaller as the levels go on, with the goals rising in step. The island levels that follow put
soldiers, paratroopers, vehicles and posts on the island's battle ground below the sniper's
nest. Run from the repository root:
    python3 tools/generate_levels.py

What an island level holds (the full format is described in src/content/level_data.h):
    "enemies":  [{"position": [x, y, z], "kind": K, "path": P, "weapon": {...}}]
        K: 0 foot soldier, 1 paratrooper (drops in from 50 m above its position), 2 vehicle
        with a mounted weapon, 3 destructible post. The placements are also the spawn points
        of the waves. "path" puts the enemy on one of the level's paths; "weapon" (vehicles
        only) holds "has_rocket", "fire_rate" (seconds between bullets), "min_distance" (m).
    "paths":    [{"points": [[x, y, z], ...], "mode": "loop" | "back_and_forth",
                  "speed": m/s, "follow_height": false}]
        The first point is the path's own position: a loop visits the points after it,
        back-and-forth goes out to the last point and back through the first.
    "waves":    {"min_enemies": n, "max_waves": n, "max_of_wave": n}
        A new wave of 3 to max_of_wave - 1 soldiers comes whenever at most min_enemies are
        alive, max_waves times.
    "alarm_after": seconds of play before the soldiers open fire if the player has not fired.
Every enemy carries a ring target over its body, so it scores by ring like a board.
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


# The island's firing position and its battle ground (src/content/island_art.h): an island
# level's anchor sits on the nest, looking north (+z) down onto a flat plain 11.5 m below,
# from 37.5 m to 192.5 m ahead and 75 m to either side.
ISLAND_ANCHOR = [0.0, 14.0, -112.5]
BATTLE_GROUND_HEIGHT = 2.5
GROUND = BATTLE_GROUND_HEIGHT - ISLAND_ANCHOR[1]
NEAREST_GROUND, FARTHEST_GROUND, GROUND_HALF_WIDTH = 37.5, 192.5, 75.0

SOLDIER, PARATROOPER, VEHICLE, POST = 0, 1, 2, 3


def ground(x, ahead):
    """A point on the battle ground, `ahead` metres in front of the nest and `x` to its side."""
    assert abs(x) <= GROUND_HALF_WIDTH and NEAREST_GROUND <= ahead <= FARTHEST_GROUND, (x, ahead)
    return [x, GROUND, ahead]


def enemy(kind, x, ahead, **extra):
    return {"position": ground(x, ahead), "kind": kind, **extra}


def path(points, mode, speed):
    return {"points": [ground(x, ahead) for x, ahead in points], "mode": mode, "speed": speed,
            "follow_height": False}


# level: (enemies, paths, waves, alarm after, bullets, required score, total time, star time,
#         good-shot ring, good shots, bonus bullets)
ISLAND_LEVELS = [
    ([enemy(SOLDIER, -6, 45), enemy(SOLDIER, 0, 50), enemy(SOLDIER, 7, 46)], [], None,
     20, 7, 16, 120, 60, 9, 1, 1),
    ([enemy(SOLDIER, -10, 48), enemy(SOLDIER, -2, 52), enemy(SOLDIER, 6, 50), enemy(SOLDIER, 0, 45, path=0)],
     [path([(0, 45), (-8, 45), (8, 45)], "loop", 1.2)], None,
     20, 8, 22, 120, 60, 9, 1, 1),
    ([enemy(SOLDIER, -8, 50), enemy(SOLDIER, 8, 52), enemy(POST, 0, 55), enemy(SOLDIER, -3, 47, path=0)],
     [path([(-3, 47), (3, 47), (6, 49)], "back_and_forth", 1.0)], None,
     18, 8, 22, 120, 60, 9, 2, 1),
    ([enemy(SOLDIER, -6, 50), enemy(SOLDIER, 0, 55), enemy(SOLDIER, 6, 50), enemy(SOLDIER, 12, 56)], [],
     {"min_enemies": 1, "max_waves": 2, "max_of_wave": 5},
     18, 14, 45, 150, 60, 9, 2, 2),
    ([enemy(SOLDIER, -5, 50), enemy(PARATROOPER, 4, 55), enemy(SOLDIER, 9, 52), enemy(PARATROOPER, -10, 58)], [], None,
     18, 8, 22, 130, 60, 9, 2, 2),
    ([enemy(VEHICLE, 0, 70, weapon={"has_rocket": False, "fire_rate": 0.6, "min_distance": 300}),
      enemy(SOLDIER, -8, 55), enemy(SOLDIER, 8, 56), enemy(SOLDIER, 3, 60)], [], None,
     18, 8, 22, 130, 60, 9, 2, 2),
    ([enemy(VEHICLE, -6, 75, weapon={"has_rocket": True, "fire_rate": 0.6, "min_distance": 300}),
      enemy(SOLDIER, 6, 58), enemy(SOLDIER, -2, 55, path=0), enemy(POST, 10, 65)],
     [path([(-2, 55), (4, 55), (4, 60), (-4, 60)], "loop", 1.0)], None,
     16, 8, 22, 130, 60, 10, 2, 2),
    ([enemy(SOLDIER, -6, 55), enemy(SOLDIER, 0, 60), enemy(SOLDIER, 6, 55), enemy(PARATROOPER, 10, 62)], [],
     {"min_enemies": 0, "max_waves": 3, "max_of_wave": 5},
     16, 18, 50, 180, 70, 10, 2, 3),
    ([enemy(SOLDIER, -8, 58, path=0), enemy(SOLDIER, 8, 58, path=1), enemy(POST, -3, 66),
      enemy(VEHICLE, 5, 78, weapon={"has_rocket": True, "fire_rate": 0.8, "min_distance": 300}), enemy(SOLDIER, 0, 62)],
     [path([(-8, 58), (-2, 58), (-5, 63)], "loop", 1.0), path([(8, 58), (3, 58), (6, 62)], "back_and_forth", 1.2)], None,
     15, 9, 28, 150, 70, 10, 2, 3),
    ([enemy(SOLDIER, -8, 60), enemy(SOLDIER, 0, 64), enemy(SOLDIER, 8, 60), enemy(PARATROOPER, -4, 66),
      enemy(VEHICLE, 10, 82, weapon={"has_rocket": True, "fire_rate": 0.7, "min_distance": 300})], [],
     {"min_enemies": 1, "max_waves": 3, "max_of_wave": 5},
     14, 20, 50, 200, 80, 10, 3, 3),
]


def farther(item, scale):
    """The enemy, path point or list of them, moved `scale` times as far from the nest."""
    if isinstance(item, list):
        return [farther(i, scale) for i in item]
    if "points" in item:
        return {**item, "points": [[x, y, round(z * scale, 2)] for x, y, z in item["points"]]}
    x, y, z = item["position"]
    return {**item, "position": [x, y, round(z * scale, 2)]}


def island_level(number, index, row):
    enemies, paths, waves, alarm, bullets, required, total, star, ring, good, bonus = row
    # Later levels stand their enemies farther off: the same layouts, up to 40 % farther.
    scale = 1.0 + 0.4 * index / (len(ISLAND_LEVELS) - 1)
    enemies, paths = farther(enemies, scale), farther(paths, scale)
    level = {
        "level": number,
        "type": "island",
        "anchor": {"position": ISLAND_ANCHOR, "rotation": [0, 0, 0]},
        "player_start_pos": EYE,
        "rot_x_limits": [45, -45, 0],
        "is_wind": False,
        "should_not_fog": True,
        "require_score": required,
        "more_than_rings": good,
        "total_bullets": bullets,
        "save_bullets": bonus,
        "total_time": total,
        "star_time": star,
        "more_than_value": ring,
        "boards": [],
        "blockers": [],
        "enemies": enemies,
        "paths": paths,
        "alarm_after": alarm,
    }
    if waves:
        level["waves"] = waves
    return level


# Soldiers standing among the boards of an early range level, so that the tutorial's hint
# markers have someone to point at. Nothing alarms them: they never fire.
RANGE_SOLDIERS = {3: [{"position": [-7.5, 0.0, 38.0], "kind": SOLDIER}, {"position": [8.0, 0.0, 39.0], "kind": SOLDIER}]}


def main():
    levels = [range_level(i + 1, row) for i, row in enumerate(RANGE_LEVELS)]
    for number, soldiers in RANGE_SOLDIERS.items():
        levels[number - 1]["enemies"] = soldiers
    levels += [island_level(len(RANGE_LEVELS) + i + 1, i, row) for i, row in enumerate(ISLAND_LEVELS)]
    data = {
        "levels": levels,
        "battle_environments": [battle_environment(i) for i in range(3)],
    }
    out = pathlib.Path(__file__).resolve().parent.parent / "data" / "levels.json"
    out.write_text(json.dumps(data, indent=1) + "\n")
    print(f"wrote {out}: {len(data['levels'])} levels, {len(data['battle_environments'])} battle environments")


if __name__ == "__main__":
    main()
