#pragma once

#include "content/level_data.h"

namespace bc {

class World;

// Registers the mission scene "1" (build index 1), which plays every level and every battle:
// the two environments, the anchors, the player's rig, the mission controllers and the
// heads-up display with all its panels.
void register_mission_scene(World& world, const LevelData& data);

}  // namespace bc
