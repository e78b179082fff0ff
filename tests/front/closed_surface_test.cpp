/*
 * Builds small meshes by hand and checks whether closed_surface_facing calls them outward, inward
 * or open. The starting point is a cube whose faces share no indices, so it can count as closed
 * only if corners are matched by position. Other shapes come from copying that cube and turning,
 * joining or damaging it, and a pyramid covers triangles without area.
 */
#include "platform/front/closed_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace bc::front {
namespace {

struct Shape {
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;
};

// A unit cube with (b - a) x (c - a) pointing out; each face keeps its own four corners, as
// meshes with flat normals do.
Shape cube(const Vec3& at = Vec3(0.0f)) {
    Shape s;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int face = 0; face < 6; ++face) {
        const Vec3 n = axes[face % 3] * (face < 3 ? 1.0f : -1.0f);
        const Vec3 u = axes[(face + 1) % 3] * (face < 3 ? 1.0f : -1.0f);
        // Taking v as n cross u makes u cross v equal n on the negative faces too, so each face
        // winds outward. Face 3, for example, has n = (-1, 0, 0), u = (0, -1, 0) and v = (0, 0,
        // 1).
        const Vec3 v = glm::cross(n, u);
        const auto base = static_cast<std::uint32_t>(s.positions.size());
        for (const Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
            s.positions.push_back(at + (n + u * c.x + v * c.y) * 0.5f);
        }
        s.indices.insert(s.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return s;
}

Shape flipped(Shape s) {
    // Swapping two corners of a triangle reverses its winding and leaves the positions alone.
    for (std::size_t t = 0; t < s.indices.size(); t += 3) std::swap(s.indices[t + 1], s.indices[t + 2]);
    return s;
}

Shape joined(const Shape& a, const Shape& b) {
    Shape s = a;
    const auto offset = static_cast<std::uint32_t>(s.positions.size());
    s.positions.insert(s.positions.end(), b.positions.begin(), b.positions.end());
    // b's corners now follow a's, so with two cubes its index 0 becomes 24.
    for (const std::uint32_t i : b.indices) s.indices.push_back(i + offset);
    return s;
}

SurfaceFacing facing(const Shape& s) { return closed_surface_facing(s.positions, s.indices); }

TEST(ClosedSurfaceTest, TellsClosedMeshesAndWhichWayTheyFace) {
    EXPECT_EQ(facing(cube()), SurfaceFacing::Outward);
    EXPECT_EQ(facing(flipped(cube())), SurfaceFacing::Inward);
    EXPECT_EQ(facing(joined(cube(), cube(Vec3(3.0f, 0.0f, 0.0f)))), SurfaceFacing::Outward);
}

TEST(ClosedSurfaceTest, AnythingNotClosedIsOpen) {
    Shape missing_face = cube();
    // The last six indices are the two triangles of the sixth face.
    missing_face.indices.resize(missing_face.indices.size() - 6);
    Shape doubled_face = cube();
    doubled_face.indices.insert(doubled_face.indices.end(), {0, 1, 2, 0, 2, 3});
    Shape one_face_turned = cube();
    // Both triangles of the first face are turned, 0 1 2 to 0 2 1 and 0 2 3 to 0 3 2, so the face
    // still fits together but disagrees with its neighbours.
    std::swap(one_face_turned.indices[1], one_face_turned.indices[2]);
    std::swap(one_face_turned.indices[4], one_face_turned.indices[5]);
    const Shape quad{{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {0, 1, 2, 0, 2, 3}};
    Shape index_past_end = cube();
    // The cube has 24 corners, so 23 is the last index in range.
    index_past_end.indices[0] = 999;
    const struct {
        const char* what;
        Shape shape;
    } cases[] = {
        {"a face missing", missing_face},
        {"a face twice", doubled_face},
        {"one face wound the other way", one_face_turned},
        {"a single quad", quad},
        {"nothing", {}},
        {"an index past the corners", index_past_end},
        {"closed parts facing opposite ways", joined(cube(), flipped(cube(Vec3(3.0f, 0.0f, 0.0f))))},
    };
    for (const auto& c : cases) EXPECT_EQ(facing(c.shape), SurfaceFacing::Open) << c.what;
}

TEST(ClosedSurfaceTest, TrianglesOfNoAreaAtAPoleAreLeftOut) {
    // A square pyramid whose apex is split into one copy per side, as a sphere's pole is, and
    // with a sliver triangle between two copies of the apex.
    Shape s;
    s.positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    for (int i = 0; i < 4; ++i) s.positions.push_back({0.5f, 1.0f, 0.5f});
    s.indices = {0, 1, 2, 0, 2, 3};  // the base, facing down
    // Each side has its own apex copy: side 3 is 0, 3, 7.
    for (std::uint32_t side = 0; side < 4; ++side) s.indices.insert(s.indices.end(), {(side + 1) % 4, side, 4 + side});
    s.indices.insert(s.indices.end(), {4, 5, 0});
    EXPECT_EQ(facing(s), SurfaceFacing::Outward);
}

}  // namespace
}  // namespace bc::front
