#pragma once

#include "platform/engine/math.h"

namespace bc {

class Object;
class World;

inline constexpr int board_ring_count = 11;

// Radius of ring `ring` (0 = the centre ring, 10 = the outermost) of a board of outer radius
// `size`: size * (ring + 1) / 11.
float board_ring_radius(float size, int ring);
// Face colour of ring `ring`: from the outside in two rings each of white and black, then
// blue, red and gold in two shades each, and a pale gold centre; neighbours always contrast.
Vec4 board_ring_colour(int ring);

// A ring board facing along its forward axis: the root (tag "shooting_target") carries the
// scoring components and a thin disc for the rifle's ray, as wide as the outermost ring, a
// centre point and eleven ring markers at the ring radii. Its front (the side facing back along
// the forward axis, towards the shooter) shows the ring face on a square backing, which stops
// shots around the rings as a "blocker"; with a `stand_height` (the height of the centre above
// the ground) it stands on two wooden legs, which have no collider.
Object& make_board(World& world, float size, float stand_height = 0.0f);

// Registers the template "target_board", a board of outer radius 1, and "board_hit_view", the
// short-lived copy of a scored board with the hole of the shot.
void register_board_template(World& world);

}  // namespace bc
