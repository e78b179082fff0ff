#pragma once

namespace bc {

class InGameGUI;
class Object;
class World;

// The mission's hit feedback on the canvas, over the play layer and under the result and pause
// panels: the hit marker (tag "hit_marker"), the kill mark, and the bullet camera's letterbox
// with the hiding of `play_layer` during its flight.
void add_hit_feedback(World& world, Object& canvas, Object& play_layer, InGameGUI& gui);

}  // namespace bc
