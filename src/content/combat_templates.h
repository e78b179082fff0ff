#pragma once

namespace bc {

class World;

inline constexpr const char* rocket_explosion_template_name = "rocket_explosion";
inline constexpr const char* player_rocket_template_name = "player_rocket";

// Registers the air strike's jet (store_item_controller::jet_template), the rocket explosion (a burst of fire and smoke that pushes
// what lies near) and the player's homing rocket, which goes off as that explosion.
void register_combat_templates(World& world);

}  // namespace bc
