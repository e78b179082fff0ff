#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace bc {

// A bad level file: the message names the file, the level and the field.
class LevelDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Placement {
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};  // Euler degrees
};

// A level's enemies and moving boards, as the level file gives them (positions are metres in
// the level's own frame, like every position of a level):
//
//   "enemies": [{"position": [x, y, z], "kind": 0, "path": 0,
//                "weapon": {"has_rocket": true, "fire_rate": 0.4, "min_distance": 250}}, ...]
//       kind: 0 foot soldier, 1 paratrooper (it drops in from 50 m above its position),
//       2 vehicle with a mounted weapon, 3 destructible enemy post. Any other kind is skipped
//       and uses up no point: the enemies after it take the points in order, so the last
//       position is left over. The positions are also the wave spawner's spawn points, in order. "path" (optional) puts the enemy on one of the level's paths (not a
//       paratrooper); "weapon" (optional, vehicles only) sets its mounted weapon: rockets
//       between its bullets or not, seconds between bullets, range in metres.
//   "paths": [{"points": [[x, y, z], ...], "mode": "loop", "speed": 4, "follow_height": false}]
//       The first point is the path's own position. "loop" visits the points after the first
//       one over and over; "back_and_forth" goes out to the last point and back through the
//       first. Speed in metres per second (default 10); with "follow_height" the mover climbs
//       to each point's height, else it keeps its own. A path of fewer than two points is
//       accepted and reported by the mover at run time.
//   "boards": [{..., "path": 1}]  a board may move along a path too.
//   "waves": {"min_enemies": 1, "max_waves": 3, "max_of_wave": 6}
//       A new wave of 3 to max_of_wave - 1 foot soldiers comes whenever at most min_enemies
//       are alive, max_waves times; it needs at least one placement as a spawn point.
//   "alarm_after": 12  seconds of play after which the soldiers open fire if the player has
//       not fired yet (the first shot alarms them at once); without it they fire only after
//       landing (paratroopers) or in range (mounted weapons).
struct PathRecord {
    std::vector<Vec3> points;
    bool back_and_forth = false;
    float speed = 10.0f;
    bool follow_height = false;
};

struct WeaponRecord {
    bool has_rocket = false;
    float fire_rate = 0.5f;     // seconds between bullets
    float min_distance = 300.0f;  // the player is fired at once nearer than this
};

struct WaveRecord {
    int min_enemies = 0;
    int max_waves = 1;
    int max_of_wave = 4;
};

struct BoardPlacement {
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};
    float size = 1.0f;  // outer radius of the board in metres
    int path = -1;      // index into the level's paths, -1 for a board that stands still
};

struct BlockerPlacement {
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};
    Vec3 size{1.0f};
    std::string kind = "wall";  // tag: "blocker", "building_blocker" or "wall"
};

// Kinds of enemy, the index into the mission's enemy templates.
inline constexpr int enemy_kind_soldier = 0;
inline constexpr int enemy_kind_paratrooper = 1;
inline constexpr int enemy_kind_vehicle = 2;
inline constexpr int enemy_kind_post = 3;

struct EnemyPlacement {
    Vec3 position{0.0f};
    int kind = 0;
    int path = -1;  // index into the level's paths, -1 for none
    std::optional<WeaponRecord> weapon;
};

// One level as the data file describes it: what the mission scene turns into a level
// configuration instance with its boards, blockers and enemy placements.
struct LevelRecord {
    int level = 0;
    int level_type = 1;  // 0 island, 1 shooting range
    Placement anchor;
    Vec3 player_start_pos{0.0f};
    Vec3 rot_x_limits{-360.0f, 360.0f, 0.0f};
    Vec3 AI_rot_values_x{-360.0f, 360.0f, 0.0f};
    Vec3 AI_rot_values_y{-360.0f, 360.0f, 0.0f};
    bool is_wind = false;
    bool should_not_fog = false;
    int number_of_rounds = 0;
    int require_score = 1;
    int more_than_rings = 0;
    int total_bullets = 1;
    int save_bullets = 0;
    float total_time = 60.0f;
    float star_time = 0.0f;
    int more_than_value = 9;
    std::vector<BoardPlacement> boards;
    std::vector<BlockerPlacement> blockers;
    std::vector<EnemyPlacement> enemies;
    std::vector<PathRecord> paths;
    std::optional<WaveRecord> waves;
    std::optional<float> alarm_after;
};

struct LevelData {
    std::vector<LevelRecord> levels;               // levels[i].level == i + 1
    std::vector<LevelRecord> battle_environments;  // numbered from 0
};

// Reads and checks the level file; throws LevelDataError on any problem.
LevelData load_level_data(const std::filesystem::path& file);
LevelData parse_level_data(const std::string& text, const std::string& file_name);

// The level file shipped with the game, in the game data folder (see game_data_dir); throws
// GameDataNotFound when there is none.
std::filesystem::path default_level_file();

}  // namespace bc
