/*
 * Keeps a triangle list and hands it to ColliderShape::mesh() when a shape is wanted. The list is
 * checked at that point and not when it is set, so a bad one shows up as a log line and a null
 * shape.
 */
#include "platform/physics/mesh_collider.h"

#include <algorithm>
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider_shape.h"

namespace bc {

MeshCollider::MeshCollider(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {}

void MeshCollider::set_mesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shape_changed();
}

bool MeshCollider::indices_valid() const {
    // With four vertices the indices run from 0 to 3; an index of 4 fails, and so does a count of
    // 7.
    return indices_.size() % 3 == 0 &&
           std::all_of(indices_.begin(), indices_.end(), [&](std::uint32_t i) { return i < vertices_.size(); });
}

std::unique_ptr<ColliderShape> MeshCollider::make_shape(const Vec3& scale) const {
    // An empty list is a normal state, so it yields no shape without a log line.
    if (indices_.empty()) return nullptr;
    if (!indices_valid()) {
        world().log().write("MeshCollider on '" + object().name() + "' has " + std::to_string(indices_.size()) +
                            " indices for " + std::to_string(vertices_.size()) +
                            " vertices: they must come in threes, each naming a vertex; it meets nothing");
        return nullptr;
    }
    return ColliderShape::mesh(vertices_, indices_, scale);
}

}  // namespace bc
