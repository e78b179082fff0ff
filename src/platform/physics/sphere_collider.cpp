/*
 * Describes a sphere to the collider base class and reports each change of radius or centre to it.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>

#include "platform/physics/collider_shape.h"

namespace bc {

SphereCollider::SphereCollider(float radius, const Vec3& center) : radius_(radius), center_(center) {}

void SphereCollider::set_radius(float radius) {
    radius_ = radius;
    shape_changed();
}

void SphereCollider::set_center(const Vec3& center) {
    center_ = center;
    shape_changed();
}

std::unique_ptr<ColliderShape> SphereCollider::make_shape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    // Radius 0.5 under scale (1, -3, 2) gives 1.5; abs() makes a mirrored axis count by its size.
    return ColliderShape::sphere(radius_ * std::max({s.x, s.y, s.z}));
}

}  // namespace bc
