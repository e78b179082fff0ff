/*
 * Scatters short-lived copies of a template in one go from awake(), each with its own random
 * offset and force. The mute flag silences the sound but does not affect the fragments.
 */
#include "combat/ExplosionObject.h"

#include "combat/clip_at_point.h"
#include "menus/GameManager1.h"
#include "platform/physics/rigid_body.h"

namespace bc {

void ExplosionObject::awake() {
    if (!GameManager1::isSoundMute) play_one_of_at_point(world(), Sounds, transform().position());
    if (Prefab.empty()) return;
    for (int i = 0; i < Num; ++i) throw_fragment();
}

void ExplosionObject::throw_fragment() {
    Random& random = world().random();
    // Tenths of a unit around the centre, reaching higher than low so fragments clear the ground.
    const Vec3 offset = Vec3(static_cast<float>(random.range(-10, 10)), static_cast<float>(random.range(-10, 20)),
                             static_cast<float>(random.range(-10, 10))) /
                        10.0f;
    Object* fragment = world().instantiate(Prefab, transform().position() + offset, transform().rotation());
    if (!fragment) return;
    // Removal is scheduled before the optional steps, so a fragment without a rigid body still
    // expires.
    world().destroy(*fragment, LifeTimeObject);
    const int size = RandomScale ? random.range(1, Scale) : Scale;
    // A size of 0 or less leaves the template's own scale, so a fragment is not flattened or
    // mirrored.
    if (size > 0) fragment->transform().set_local_scale(Vec3(static_cast<float>(size)));
    if (RigidBody* body = fragment->get<RigidBody>()) {
        body->add_force(Vec3(random.range(-Force.x, Force.x), random.range(-Force.y, Force.y),
                             random.range(-Force.z, Force.z)));
    }
}

}  // namespace bc
