#pragma once

#include "content/level_data.h"

namespace bc {

class World;

// Registers every scene and template of the game with the world.
void register_game_content(World& world, const LevelData& levels);

}  // namespace bc
