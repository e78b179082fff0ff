#pragma once

namespace bc {

class World;
struct LevelData;

// The menu scene ("main_menu", build index 2): the main menu over a 3D island, the settings
// with the music and sound switches, the mission and level selection, the weapon selection,
// the languages, the rate question and panel, the shop, the coin packs and the loading screen.
// Levels not in `levels` show as locked.
void register_main_menu_scene(World& world, const LevelData& levels);

}  // namespace bc
