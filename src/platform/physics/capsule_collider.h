#pragma once

#include "platform/physics/collider.h"

namespace bc {

// A capsule along the object's Y axis centred on `center`: `height` is its whole length,
// caps included (never less than the diameter). The scale's Y scales the height, the larger
// of X and Z the radius.
class CapsuleCollider : public Collider {
    BC_BEHAVIOUR(CapsuleCollider, Collider)

public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, const Vec3& center = Vec3(0.0f));

    float radius() const { return radius_; }
    void set_radius(float radius);
    float height() const { return height_; }
    void set_height(float height);
    const Vec3& center() const { return center_; }
    void set_center(const Vec3& center);

private:
    std::unique_ptr<ColliderShape> make_shape(const Vec3& scale) const override;
    Vec3 shape_center() const override { return center_; }

    float radius_;
    float height_;
    Vec3 center_;
};

BC_MESSAGES(CapsuleCollider)

}  // namespace bc
