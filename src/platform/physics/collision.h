#pragma once

#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace bc {

class Collider;
class RigidBody;

// A new contact as one side of it sees it, handed to on_collision_enter. The pointers are
// valid during the call; keep `object` to refer to the other side later.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    ObjectRef object;                 // the other collider's object
    RigidBody* rigidbody = nullptr;   // the body the other collider belongs to, if any
    Vec3 point{0.0f};                 // the deepest contact point, in world space
    Vec3 normal{0.0f};                // unit normal pointing from the other side towards this one
    Vec3 relative_velocity{0.0f};     // the other side's velocity minus this one's, just before impact
};

}  // namespace bc
