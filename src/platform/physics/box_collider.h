#pragma once

#include "platform/physics/collider.h"

namespace bc {

// A box of `size` centred on `center`, both in the object's own space.
class BoxCollider : public Collider {
    BC_BEHAVIOUR(BoxCollider, Collider)

public:
    explicit BoxCollider(const Vec3& size = Vec3(1.0f), const Vec3& center = Vec3(0.0f));

    const Vec3& size() const { return size_; }
    void set_size(const Vec3& size);
    const Vec3& center() const { return center_; }
    void set_center(const Vec3& center);

private:
    std::unique_ptr<ColliderShape> make_shape(const Vec3& scale) const override;
    Vec3 shape_center() const override { return center_; }

    Vec3 size_;
    Vec3 center_;
};

BC_MESSAGES(BoxCollider)

}  // namespace bc
