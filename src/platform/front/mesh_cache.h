#pragma once

#include <GL/glew.h>

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/front/closed_surface.h"
#include "platform/media/bounds.h"
#include "platform/media/mesh.h"

namespace bc {
class Log;
}

namespace bc::front {

// A mesh as the GPU holds it: interleaved position, normal, colour and whether the normal is
// the face's own (for triangles without normals), and its triangles.
struct GpuMesh {
    GLuint vertex_array = 0;
    GLuint vertex_buffer = 0;
    GLuint index_buffer = 0;
    GLsizei index_count = 0;
    // The mesh's box in its own space, kept so drawing can sort by distance and tell whether
    // the eye is inside without walking the vertices each frame.
    Bounds local_bounds;
    // A closed mesh seen from outside need not draw its back faces.
    SurfaceFacing facing = SurfaceFacing::Open;
};

// Uploads each mesh once (making a generated mesh's triangles first) and again whenever its
// arrays change size or move, and frees the GPU copy once no one holds the mesh any more.
class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The GPU copy, or nullptr for a mesh with nothing to draw or with an index past its
    // vertices (logged once per mesh).
    const GpuMesh* get(const std::shared_ptr<Mesh>& mesh, Log& log);
    // Frees the copies of meshes that are gone; call before get() in each frame, so a new mesh
    // at the address of a freed one is never mistaken for it.
    void collect();

private:
    struct Shape {
        std::size_t positions = 0;
        std::size_t normals = 0;
        std::size_t colors = 0;
        std::size_t indices = 0;
        const void* position_data = nullptr;
        const void* index_data = nullptr;
        bool operator==(const Shape&) const = default;
    };
    struct Entry {
        std::weak_ptr<Mesh> owner;
        Shape shape;
        GpuMesh gpu;
        bool drawable = false;
    };

    static Shape shape_of(const MeshData& mesh);
    static void release(GpuMesh& gpu);
    static void upload(const MeshData& mesh, const Bounds& bounds, GpuMesh& gpu);

    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace bc::front
