#pragma once

#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace bc {

class Collider;
class Object;
class RigidBody;

// Where a ray met a collider. The pointers are valid until the collider is disabled or its
// object removed; `object_ref` tells when that has happened.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};      // unit surface normal, facing the ray's origin
    float distance = 0.0f;  // from the ray's origin along its direction
    Collider* collider = nullptr;
    Object* object = nullptr;  // the collider's object
    ObjectRef object_ref;
    RigidBody* rigidbody = nullptr;  // the body the collider belongs to, if any
};

}  // namespace bc
