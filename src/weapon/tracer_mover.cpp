/*
 * Advances a tracer by casting a ray over the coming step's distance and moving to its end or to
 * the hit.
 */
#include "weapon/tracer_mover.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace bc {

void tracer_mover::fixed_update() {
    const float travel = speed * world().time().delta;
    // At speed 400, a step of 0.02 seconds gives a ray 8 units long.
    if (stopped_ || travel <= 0.0f) return;
    const Vec3 from = transform().position();
    const Vec3 ahead = transform().forward();
    const auto hit = world().system<Physics>().raycast(from, ahead, travel, ~(1u << own_layer));
    if (!hit) {
        transform().set_position(from + ahead * travel);
    } else if (hit->collider && hit->collider->is_trigger()) {
        transform().set_position(hit->point + ahead * trigger_depth);
    } else {
        // A hit that carries no collider also ends here and stops the tracer.
        transform().set_position(hit->point);
        stopped_ = true;
    }
}

}  // namespace bc
