/*
 * Stores a box's size and centre, and calls shape_changed after either is set.
 */
#include "platform/physics/box_collider.h"

#include "platform/physics/collider_shape.h"

namespace bc {

BoxCollider::BoxCollider(const Vec3& size, const Vec3& center) : size_(size), center_(center) {}

void BoxCollider::set_size(const Vec3& size) {
    size_ = size;
    shape_changed();
}

void BoxCollider::set_center(const Vec3& center) {
    center_ = center;
    shape_changed();
}

std::unique_ptr<ColliderShape> BoxCollider::make_shape(const Vec3& scale) const {
    // Passes half the scaled size: 2 at scale 3 gives 3. The centre travels separately, through
    // shape_center.
    return ColliderShape::box(size_ * scale * 0.5f);
}

}  // namespace bc
