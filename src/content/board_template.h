#pragma once

namespace bc {

class Object;
class World;

// A ring board facing along its forward axis: the root (tag "shooting_target") carries the
// scoring components and a thin box for the rifle's ray, a centre point and eleven ring
// markers at radii size * 1/11 ... size * 11/11.
Object& make_board(World& world, float size);

// Registers the template "target_board", a board of outer radius 1.
void register_board_template(World& world);

}  // namespace bc
