#pragma once

#include "platform/physics/collider.h"

namespace bc {

// A sphere centred on `center` in the object's own space. The largest axis of the object's
// scale scales the radius, so it stays a sphere.
class SphereCollider : public Collider {
    BC_BEHAVIOUR(SphereCollider, Collider)

public:
    explicit SphereCollider(float radius = 0.5f, const Vec3& center = Vec3(0.0f));

    float radius() const { return radius_; }
    void set_radius(float radius);
    const Vec3& center() const { return center_; }
    void set_center(const Vec3& center);

private:
    std::unique_ptr<ColliderShape> make_shape(const Vec3& scale) const override;
    Vec3 shape_center() const override { return center_; }

    float radius_;
    Vec3 center_;
};

BC_MESSAGES(SphereCollider)

}  // namespace bc
