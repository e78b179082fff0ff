#pragma once

namespace bc {

class World;

// A small stand-in scene for the headless runner until the game's own scenes are in place:
// a spinning marker that logs each second of game time.
void register_demo_scene(World& world);

}  // namespace bc
