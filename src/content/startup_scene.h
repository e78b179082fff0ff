#pragma once

namespace bc {

class World;

// The first scene of the game ("startup", build index 0): the start-up controller, the
// consent dialog, the loading panel with its bar and the coin balance.
void register_startup_scene(World& world);

}  // namespace bc
