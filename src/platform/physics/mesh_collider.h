#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace bc {

// Static triangles in the object's own space, three indices each; both faces are solid. It can
// belong to a kinematic body but not to a dynamic one (Bullet cannot move a triangle mesh),
// and two meshes never meet each other. Bad indices are logged and leave nothing to meet.
class MeshCollider : public Collider {
    BC_BEHAVIOUR(MeshCollider, Collider)

public:
    MeshCollider() = default;
    MeshCollider(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    void set_mesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);

private:
    std::unique_ptr<ColliderShape> make_shape(const Vec3& scale) const override;
    bool indices_valid() const;

    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> indices_;
};

BC_MESSAGES(MeshCollider)

}  // namespace bc
