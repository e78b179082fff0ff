/*
 * Builds a mesh from finished triangles or from a generator run later.
 */
#include "platform/media/mesh.h"

#include <utility>

namespace bc {

Mesh::Mesh(const Bounds& bounds, Generated<MeshData> data) : bounds_(bounds), data_(std::move(data)) {}

// The box is measured before the data is moved away, so bounds_ must stay declared before data_.
Mesh::Mesh(MeshData data) : bounds_(data.bounds()), data_(std::move(data)) {}

std::shared_ptr<Mesh> Mesh::generated_on_first_use(const Bounds& bounds, std::function<MeshData()> generate) {
    return std::shared_ptr<Mesh>(new Mesh(bounds, Generated<MeshData>(std::move(generate))));
}

}  // namespace bc
