/*
 * Animates the mark in two phases from one update: the child image fills first, then the object
 * scales toward the size drawn in start.
 */
#include "weapon/scratch_effect.h"

namespace bc {

namespace {

// Past this fill the mark counts as drawn and starts to stretch.
constexpr float drawn_fill = 0.99f;

}  // namespace

void scratch_effect::start() {
    Random& random = world().random();
    const float x = random.range(2.5f, 3.0f);
    const float y = random.range(1.0f, 1.3f);
    final_scale = Vec3(x, y, 1.0f);
    transform().set_local_scale(initial_scale);
    if (Image* image = child_image.get()) image->set_fill_amount(0.0f);
}

bool scratch_effect::drawn() const {
    // A missing image counts as drawn, so update goes straight to stretching and never reaches the
    // child_image dereference.
    const Image* image = child_image.get();
    return !image || image->fill_amount() > drawn_fill;
}

void scratch_effect::update() {
    // One lerp factor drives all axes, so x alone can tell when the stretch is over.
    if (transform().local_scale().x >= final_scale.x) return;
    const float dt = world().time().delta;
    if (!drawn()) {
        scrath_lerper += dt / time_of_scrath;
        child_image->set_fill_amount(math::clamp01(scrath_lerper));
        return;
    }
    scaling_lerper += dt / time_of_scaling;
    transform().set_local_scale(math::lerp(initial_scale, final_scale, scaling_lerper));
}

}  // namespace bc
