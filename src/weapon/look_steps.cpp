/*
 * Aiming helpers that keep no state of their own: a sway step that updates the caller's offsets, a
 * clamp, and a search for the head nearest the line of sight.
 */
#include "weapon/look_steps.h"

#include <cmath>

#include "platform/engine/math.h"

namespace bc {

void step_sway(World& world, Vec2 noise, float& delta_x, float& delta_y) {
    const auto t = static_cast<float>(world.time().now);
    const float scale = world.time().scale;
    const auto r1 = static_cast<float>(world.random().range(-10, 10));
    const auto r2 = static_cast<float>(world.random().range(-10, 10));
    // With noise.x, cos(t) and scale at 1 and r1 at 5, an offset of 0 moves to 0.01. A scale of 0
    // leaves both offsets alone, though the two numbers are still drawn.
    delta_x += scale * ((noise.x * std::cos(t) * r1 / 5.0f - delta_x) / 100.0f);
    delta_y += scale * ((noise.y * std::sin(t) * r2 / 5.0f - delta_y) / 100.0f);
}

float clamp_between(float value, float minimum, float maximum) {
    if (value < minimum) return minimum;
    if (value > maximum) return maximum;
    return value;
}

Object* nearest_head(const World& world, const Transform& viewer) {
    const Vec3 origin = viewer.position();
    const Vec3 forward = viewer.forward();
    Object* best = nullptr;
    float best_angle = 0.0f;
    for (Object* head : world.find_all_with_tag("head")) {
        const float angle = math::angle(forward, head->transform().position() - origin);
        // The null test lets the first head in whatever its angle, so the starting 0 is never
        // compared.
        if (!best || angle < best_angle) {
            best = head;
            best_angle = angle;
        }
    }
    return best;
}

}  // namespace bc
