#pragma once

#include <string>

#include "content/level_data.h"

namespace bc {

class World;

// Template names of the level configurations and the battle environments.
std::string level_template_name(int level);
std::string battle_template_name(int index);
inline constexpr const char* explosion_template_name = "explosion_smoke";

// Registers one template per level record ("level_1", ...) and per battle environment
// ("battle_env_0", ...): an "env" root with its level record, the boards, the blockers and
// the markers of the firing position and the enemy placements, and on shooting ranges the range
// art around them. Also the board explosion.
void register_level_templates(World& world, const LevelData& data);

}  // namespace bc
