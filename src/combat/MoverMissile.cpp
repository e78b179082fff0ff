/*
 * Splits homing between two callbacks: update() picks a target and turns the missile, while
 * fixed_update() drives the body along whatever way it then faces. A Target set from outside is
 * followed even when Seeker is off.
 */
#include "combat/MoverMissile.h"

#include "platform/physics/rigid_body.h"

namespace bc {

void MoverMissile::on_enable() {
    if (enabled_once_) return;
    enabled_once_ = true;
    world().destroy(object(), LifeTime);
}

void MoverMissile::fixed_update() {
    RigidBody* body = object().get<RigidBody>();
    if (!body) return;
    Random& random = world().random();
    const Vec3 jitter{random.range(-Noise.x, Noise.x), random.range(-Noise.y, Noise.y), random.range(-Noise.z, Noise.z)};
    body->set_velocity(transform().forward() * Speed + jitter);
    if (Speed < SpeedMax) Speed += SpeedMult * world().time().fixed_delta;
}

void MoverMissile::update() {
    if (Seeker) seek();
    spin_torque_object();
    const Object* target = Target.get();
    if (!target) return;
    const Vec3 to_target = target->transform().position() - transform().position();
    if (glm::length(to_target) < 1e-4f) return;
    const Quat aim = math::look_rotation(glm::normalize(to_target));
    // With Damping 3 and a frame of 0.02 s, this covers 6% of the remaining turn.
    transform().set_rotation(math::slerp(transform().rotation(), aim, Damping * world().time().delta));
}

void MoverMissile::seek() {
    if (locked) {
        timeCount += world().time().delta;
        // The lock ends when its time is up or the target is gone; the search below then runs in
        // the same frame and may choose the same target again.
        if (timeCount < static_cast<float>(DurationLock) && Target) return;
        locked = false;
        Target = {};
    }
    const float reach = static_cast<float>(DistanceLock);
    if (Object* found = nearest_target(transform().position(), transform().forward(), reach, TargetLockDirection)) {
        Target = found->ref();
        locked = true;
        timeCount = 0.0f;
    }
}

}  // namespace bc
