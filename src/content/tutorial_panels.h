#pragma once

namespace bc {

class Object;
class World;

// The first-time tutorial over the in-mission panel `hud`: ten hint panels, each with a frame
// around the part of the screen it explains, an arrow to it and the button to the next step.
void add_tutorial(World& world, Object& hud);

// The manager of the markers that fly to the soldiers, tagged "tut_manager", and the marker
// template "enemy_hint" it sends.
void add_tut_manager(World& world);
void register_hint_marker_template(World& world);

}  // namespace bc
