/*
 * Turns a radius and length in the object's own units into a cylinder along Z at the object's
 * scale; the setters pass changes on through shape_changed().
 */
#include "platform/physics/cylinder_collider.h"

#include <algorithm>

#include "platform/physics/collider_shape.h"

namespace bc {

CylinderCollider::CylinderCollider(float radius, float height, const Vec3& center)
    : radius_(radius), height_(height), center_(center) {}

void CylinderCollider::set_radius(float radius) {
    radius_ = radius;
    shape_changed();
}

void CylinderCollider::set_height(float height) {
    height_ = height;
    shape_changed();
}

void CylinderCollider::set_center(const Vec3& center) {
    center_ = center;
    shape_changed();
}

std::unique_ptr<ColliderShape> CylinderCollider::make_shape(const Vec3& scale) const {
    // With scale (2, -3, 0.5), radius 0.5 and height 1 become 1.5 and 0.5.
    const Vec3 s = glm::abs(scale);
    return ColliderShape::cylinder_z(radius_ * std::max(s.x, s.y), height_ * s.z);
}

}  // namespace bc
