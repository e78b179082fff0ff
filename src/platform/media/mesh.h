#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/media/bounds.h"
#include "platform/media/generated.h"
#include "platform/media/mesh_data.h"

namespace bc {

// What a renderer draws: the box around the mesh, known at once for game logic, and its
// triangles. A generated mesh makes its triangles the first time they are read, which only
// the window does, so a headless run never pays for them.
class Mesh {
public:
    // Triangles made already; the box is theirs.
    explicit Mesh(MeshData data);
    // Triangles that `generate` makes on first use, inside `bounds`.
    static std::shared_ptr<Mesh> generated_on_first_use(const Bounds& bounds, std::function<MeshData()> generate);

    // Holds every vertex: the box of the triangles made already, or the one a generated mesh
    // was given, which may be a little larger than its triangles'.
    const Bounds& bounds() const { return bounds_; }
    const MeshData& data() const { return data_.get(); }
    bool generated() const { return data_.made(); }

    // How many meshes have been generated on first use in this process.
    static std::uint64_t meshes_generated() { return Generated<MeshData>::runs(); }

private:
    Mesh(const Bounds& bounds, Generated<MeshData> data);

    Bounds bounds_;
    Generated<MeshData> data_;
};

}  // namespace bc
