/*
 * Turns a radius and whole height in the object's own units into a capsule at the object's scale;
 * the setters pass changes on through shape_changed().
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider_shape.h"

namespace bc {

CapsuleCollider::CapsuleCollider(float radius, float height, const Vec3& center)
    : radius_(radius), height_(height), center_(center) {}

void CapsuleCollider::set_radius(float radius) {
    radius_ = radius;
    shape_changed();
}

void CapsuleCollider::set_height(float height) {
    height_ = height;
    shape_changed();
}

void CapsuleCollider::set_center(const Vec3& center) {
    center_ = center;
    shape_changed();
}

std::unique_ptr<ColliderShape> CapsuleCollider::make_shape(const Vec3& scale) const {
    // Mirrored scales count by size: (-2, 3, 1) turns radius 0.5 and height 2 into 1 and 6.
    const Vec3 s = glm::abs(scale);
    return ColliderShape::capsule(radius_ * std::max(s.x, s.z), height_ * s.y);
}

}  // namespace bc
