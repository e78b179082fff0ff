#pragma once

namespace bc {

class World;

// The menu scene ("main_menu", build index 2): for now a plain level choice with the coin
// balance, until the full menu takes its place.
void register_main_menu_scene(World& world);

}  // namespace bc
