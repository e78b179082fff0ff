#pragma once

#include <filesystem>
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

struct BoardPlacement {
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};
    float size = 1.0f;  // outer radius of the board in metres
};

struct BlockerPlacement {
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};
    Vec3 size{1.0f};
    std::string kind = "wall";  // tag: "blocker", "building_blocker" or "wall"
};

struct EnemyPlacement {
    Vec3 position{0.0f};
    int kind = 0;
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
