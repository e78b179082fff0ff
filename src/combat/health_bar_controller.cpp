/*
 * Turns a health value into the foreground's scale and offset; values outside 0 to 100 are
 * clamped.
 */
#include "combat/health_bar_controller.h"

#include <algorithm>

namespace bc {

void health_bar_controller::change_health(int health_value) {
    Object* fg = fg_object.get();
    if (!fg) return;
    const float fraction = std::clamp(static_cast<float>(health_value) / 100.0f, 0.0f, 1.0f);
    fg->transform().set_local_scale(Vec3(fraction, 1.0f, 1.0f));
    // Scaling works about the centre, so the centre must shift too: at 25 health it moves to
    // -1.125, which keeps the left end at -1.5.
    fg->transform().set_local_position(Vec3(-0.5f * full_length * (1.0f - fraction), 0.0f, 0.0f));
}

}  // namespace bc
