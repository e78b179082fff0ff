#pragma once

namespace bc {

class Object;
class World;
class weapon_selection;

// Fills the menu's weapon-selection panel: the four rifle views with their turning models in
// front of the menu camera, their prices or upgrade rows, the browse buttons and the notice of
// too few coins.
weapon_selection& fill_weapon_panel(World& world, Object& panel);

}  // namespace bc
