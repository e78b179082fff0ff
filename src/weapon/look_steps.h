#pragma once

#include "platform/engine/world.h"

namespace bc {

// What the rig controller and the finger look control do alike each step.

// One step of the scope sway: two whole numbers drawn in [-10, 10), the x one first, and the
// offsets eased a hundredth of the way toward a wobble of amplitude `noise`, in step with the
// game's time scale.
void step_sway(World& world, Vec2 noise, float& delta_x, float& delta_y);

// Below the minimum gives the minimum, above the maximum the maximum; defined even when a
// scene sets the ends the wrong way round.
float clamp_between(float value, float minimum, float maximum);

// The target centre (tagged "head") at the smallest angle from the forward direction of
// `viewer`; the first of equal angles wins. Null when there is none.
Object* nearest_head(const World& world, const Transform& viewer);

}  // namespace bc
