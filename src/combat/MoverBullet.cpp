/*
 * Drives a bullet from the physics step: the normal mode sets velocity from facing, the physics
 * mode sets facing from velocity.
 */
#include "combat/MoverBullet.h"

#include "platform/physics/rigid_body.h"

namespace bc {

void MoverBullet::on_enable() {
    if (enabled_once_) return;
    enabled_once_ = true;
    world().destroy(object(), static_cast<float>(Lifetime));
}

void MoverBullet::fixed_update() {
    RigidBody* body = object().get<RigidBody>();
    if (!body) return;
    if (RigidbodyProjectile) {
        const Vec3 velocity = body->velocity();
        // A body at rest has no direction to normalise, so the old rotation is kept.
        if (glm::length(velocity) > 0.0f) transform().set_rotation(math::look_rotation(glm::normalize(velocity)));
    } else {
        body->set_velocity(transform().forward() * Speed);
    }
    if (Speed < SpeedMax) Speed += SpeedMult * world().time().fixed_delta;
}

}  // namespace bc
