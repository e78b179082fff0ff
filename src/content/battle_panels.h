#pragma once

#include "platform/engine/world.h"

namespace bc {

// The menu's battle parts under `canvas`: the controller "battle_ui", the matchmaking panel
// with both profiles, the clock, the searching indicator, the continent choice and cancel, and
// the disconnection panel with retry and home. The menu's panels are the ones the flow hides
// and shows again. Returns the controller's object, the target of the battle button.
Object& add_battle_panels(World& world, Object& canvas, Object& main_menu_panel, Object& header_panel,
                          Object& weapon_selection);

}  // namespace bc
