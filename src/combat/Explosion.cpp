/*
 * Plays one blast sound and applies an explosion force to each rigid body whose colliders overlap
 * the sphere, all within awake().
 */
#include "combat/Explosion.h"

#include <algorithm>

#include "combat/clip_at_point.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

namespace bc {

void Explosion::awake() {
    const Vec3 center = transform().position();
    play_one_of_at_point(world(), Sounds, center);
    const float radius = static_cast<float>(Radius);
    std::vector<RigidBody*> pushed;
    for (Collider* collider : world().system<Physics>().overlap_sphere(center, radius)) {
        RigidBody* body = collider->attached_rigidbody();
        // A body with several colliders can turn up once per collider; without this check three
        // colliders would mean three pushes.
        if (!body || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
        pushed.push_back(body);
        body->add_explosion_force(static_cast<float>(Force), center, radius, upwards);
    }
}

}  // namespace bc
