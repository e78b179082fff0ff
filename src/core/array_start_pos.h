#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"

namespace bc {

enum class level_Types { island = 0, shooting_range = 1 };

// The configuration record of one level, on the root of the level's instance (tagged "env").
// Positions are marker objects inside the instance, so they move with it.
class array_start_pos : public Behaviour {
    BC_BEHAVIOUR(array_start_pos, Behaviour)

public:
    // Template name of the effect made where a target is destroyed.
    std::string explosion_smoke_on_target_destroyed;
    bool is_wind = false;
    std::vector<ObjectRef> array_enemy_pos;
    std::vector<int> level_elements;
    ObjectRef player_start_pos;
    Vec3 rot_x_limits{-360.0f, 360.0f, 0.0f};  // y minimum, x maximum, z start angle
    Vec3 AI_rot_values_x{-360.0f, 360.0f, 0.0f};
    Vec3 AI_rot_values_y{-360.0f, 360.0f, 0.0f};
    bool should_not_fog = false;
    int number_of_rounds = 0;
    int require_score = 0;
    int more_than_rings = 0;
    int total_bullets = 0;
    int save_bullets = 0;
    float total_time = 0.0f;
    float star_time = 0.0f;
    int more_than_value = 0;
    level_Types level_type_is = level_Types::shooting_range;

    // The record of the level in the scene (the object tagged "env"), or nullptr.
    static array_start_pos* in_scene(const World& world);

    // Moves the player (tag "Player") to the firing position as soon as the level exists.
    void awake() override;
};
BC_MESSAGES(array_start_pos)

}  // namespace bc
