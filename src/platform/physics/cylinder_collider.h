#pragma once

#include "platform/physics/collider.h"

namespace bc {

// A cylinder along the object's Z axis centred on `center`: `height` is its length along Z,
// flat ends included. A short one is a disc facing along Z, such as the face of a ring board.
// The scale's Z scales the height, the larger of X and Y the radius.
class CylinderCollider : public Collider {
    BC_BEHAVIOUR(CylinderCollider, Collider)

public:
    explicit CylinderCollider(float radius = 0.5f, float height = 1.0f, const Vec3& center = Vec3(0.0f));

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

BC_MESSAGES(CylinderCollider)

}  // namespace bc
