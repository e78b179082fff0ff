/*
 * Turns meshes into OpenGL buffers and keeps them in a map by mesh address. get() compares the
 * mesh's array sizes and addresses with those noted before; on a difference it frees the old
 * buffers, checks the indices, and has upload() send what build_vertices() lays out. The pointer
 * it returns points into the map, so it lasts until collect() or the destructor drops that entry,
 * and a later get() may refill what it points to. The OpenGL context must be current for all of
 * this, destruction included.
 */
#include "platform/front/mesh_cache.h"

#include <algorithm>
#include <vector>

#include "platform/engine/log.h"

namespace bc::front {

namespace {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec4 color;
    // 1 when the normal is the triangle's own face normal, 0 when it came from the mesh.
    float face_lit;
};

// True for an empty index list as well; get() then skips the upload and returns nullptr because
// the index count stays 0.
bool indices_in_range(const MeshData& mesh) {
    const std::size_t count = mesh.positions.size();
    return std::all_of(mesh.indices.begin(), mesh.indices.end(), [&](std::uint32_t i) { return i < count; });
}

// Compares the squared length, so the limit is a length of 0.000001; normalising anything shorter
// could divide by zero.
bool has_length(const Vec3& v) { return glm::dot(v, v) > 1e-12f; }

// The vertices as the shader reads them, and the triangles over them. Lighting is worked out
// per vertex, so a triangle with no usable normal at any corner (a mesh without normals, or
// normals of no length) gets three vertices of its own carrying the triangle's face normal,
// which the shader turns towards the eye.
void build_vertices(const MeshData& mesh, std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) {
    const std::size_t count = mesh.positions.size();
    // Normals or colours whose count differs from the positions are ignored as a whole, which
    // keeps every lookup by vertex index within their arrays.
    const bool normals = mesh.normals.size() == count;
    const bool colors = mesh.colors.size() == count;
    const auto color = [&](std::uint32_t i) { return colors ? mesh.colors[i] : Vec4(1.0f); };
    vertices.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        vertices.push_back({mesh.positions[i], normals ? mesh.normals[i] : Vec3(0.0f), color(static_cast<std::uint32_t>(i)), 0.0f});
    }
    // Drops a trailing partial triangle: 7 indices give 7 / 3 * 3 = 6.
    const std::size_t whole_triangles = mesh.indices.size() / 3 * 3;
    indices.reserve(whole_triangles);
    for (std::size_t t = 0; t < whole_triangles; t += 3) {
        const std::uint32_t corner[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        const bool lit_by_normals =
            normals && (has_length(mesh.normals[corner[0]]) || has_length(mesh.normals[corner[1]]) ||
                        has_length(mesh.normals[corner[2]]));
        if (lit_by_normals) {
            indices.insert(indices.end(), corner, corner + 3);
            continue;
        }
        // These refer to the mesh's positions, not to the growing vertex list, so the push_back
        // calls below cannot leave them dangling.
        const Vec3& a = mesh.positions[corner[0]];
        const Vec3 face = glm::cross(mesh.positions[corner[1]] - a, mesh.positions[corner[2]] - a);
        const Vec3 normal = has_length(face) ? glm::normalize(face) : Vec3(0.0f);
        for (const std::uint32_t i : corner) {
            // The index is the list's size before the push. With 4 positions, no normals and 2
            // triangles, the new corners are vertices 4 to 9, and the first 4 stay in the buffer
            // unused.
            indices.push_back(static_cast<std::uint32_t>(vertices.size()));
            vertices.push_back({mesh.positions[i], normal, color(i), 1.0f});
        }
    }
}

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [mesh, entry] : entries_) release(entry.gpu);
}

MeshCache::Shape MeshCache::shape_of(const MeshData& mesh) {
    return {mesh.positions.size(), mesh.normals.size(),     mesh.colors.size(),
            mesh.indices.size(),   mesh.positions.data(), mesh.indices.data()};
}

// OpenGL ignores the name 0, so this also works on an entry that was never uploaded. The reset
// sets the index count to 0, which get() reads as nothing to draw.
void MeshCache::release(GpuMesh& gpu) {
    glDeleteBuffers(1, &gpu.vertex_buffer);
    glDeleteBuffers(1, &gpu.index_buffer);
    glDeleteVertexArrays(1, &gpu.vertex_array);
    gpu = GpuMesh{};
}

void MeshCache::upload(const MeshData& mesh, const Bounds& bounds, GpuMesh& gpu) {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    build_vertices(mesh, vertices, indices);

    glGenVertexArrays(1, &gpu.vertex_array);
    glGenBuffers(1, &gpu.vertex_buffer);
    glGenBuffers(1, &gpu.index_buffer);
    glBindVertexArray(gpu.vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound first and unbound before other
    // index buffers are.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, face_lit)));
    glBindVertexArray(0);
    gpu.index_count = static_cast<GLsizei>(indices.size());
    gpu.local_bounds = bounds;
    // Works on the mesh's own indices, since the split corners of face-lit triangles no longer
    // share vertices.
    gpu.facing = closed_surface_facing(mesh.positions, mesh.indices);
}

const GpuMesh* MeshCache::get(const std::shared_ptr<Mesh>& mesh, Log& log) {
    if (!mesh) return nullptr;
    Entry& entry = entries_[mesh.get()];
    // The first read of a generated mesh's triangles makes them.
    const MeshData& data = mesh->data();
    const Shape shape = shape_of(data);
    if (entry.owner.expired() || !(entry.shape == shape)) {
        // Read before the owner and flag are overwritten. A new entry has an expired owner and
        // counts as drawable, so a bad mesh is logged the first time but not again while it
        // changes and stays bad.
        const bool was_drawable = entry.owner.expired() || entry.drawable;
        release(entry.gpu);
        entry.owner = mesh;
        entry.shape = shape;
        entry.drawable = indices_in_range(data);
        if (!entry.drawable && was_drawable) log.write("Renderer: a mesh has an index past its vertices and is not drawn");
        if (entry.drawable && data.indices.size() >= 3) upload(data, mesh->bounds(), entry.gpu);
    }
    return entry.drawable && entry.gpu.index_count > 0 ? &entry.gpu : nullptr;
}

void MeshCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            release(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace bc::front
