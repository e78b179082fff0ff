/*
 * Checks the geometry the game generates: the mesh builder's solids, grids and surfaces, and the
 * boards, rifles, blockers, level art and island made for play. Three helpers carry most of the
 * work: one tests that a mesh can be drawn, one that a convex solid faces outward, and one that a
 * box known in advance fits the finished triangles. The builder tests feed them small shapes whose
 * vertex positions can be worked out by hand. The later tests build real content in a world and
 * compare it with the values the game plays by, such as collider sizes and scoring radii.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "combat/cal_board_score.h"
#include "content/board_template.h"
#include "content/golden_bullet_template.h"
#include "content/island_art.h"
#include "content/level_data.h"
#include "content/level_templates.h"
#include "content/mesh_builder.h"
#include "content/range_art.h"
#include "content/rifle_templates.h"
#include "platform/engine/random.h"
#include "platform/front/closed_surface.h"
#include "platform/media/renderer.h"
#include "platform/physics/cylinder_collider.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// What the renderer needs of a mesh, and that every normal is a unit vector.
void expect_valid(const MeshData& mesh, const std::string& what) {
    SCOPED_TRACE(what);
    // A failed ASSERT here leaves only this helper, not the test that called it, so the caller
    // goes on to its next check. The trace names the mesh in each message.
    ASSERT_FALSE(mesh.positions.empty());
    ASSERT_FALSE(mesh.indices.empty());
    EXPECT_EQ(mesh.indices.size() % 3, 0u);
    EXPECT_TRUE(std::all_of(mesh.indices.begin(), mesh.indices.end(),
                            [&](std::uint32_t i) { return i < mesh.positions.size(); }));
    // A mesh may come without normals, but a partial list is an error, because normals are matched
    // to vertices by index. Colours are required for every vertex.
    EXPECT_TRUE(mesh.normals.empty() || mesh.normals.size() == mesh.positions.size());
    EXPECT_EQ(mesh.colors.size(), mesh.positions.size());
    for (const Vec3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
    // A triangle of no area costs the renderer as much as any other and shows nothing.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                   c = mesh.positions[mesh.indices[t + 2]];
        ASSERT_FALSE(a == b || b == c || c == a) << "triangle " << t / 3 << " has no area";
    }
}

// For a convex solid around `centre`: every vertex normal and every triangle's winding
// (cross(b - a, c - a)) point away from it.
void expect_outward(const MeshData& mesh, const Vec3& centre, const std::string& what) {
    SCOPED_TRACE(what);
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        // The test against the centre holds only for convex solids. On a dented shape a correct
        // outward normal may well point back towards the centre. The mesh must also carry normals,
        // since they are read by vertex index.
        ASSERT_GT(glm::dot(mesh.normals[v], mesh.positions[v] - centre), 0.0f) << "vertex " << v;
    }
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                   c = mesh.positions[mesh.indices[t + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise. Swapping
        // two corners reverses it, so a triangle wound the wrong way gives a negative dot product.
        const Vec3 face = glm::cross(b - a, c - a);
        if (glm::length(face) < 1e-9f) continue;  // a sliver at a pole carries no winding
        ASSERT_GT(glm::dot(face, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t / 3;
    }
}

// `known` holds `made` and reaches past it on no side by more than 5% of its largest extent,
// the most that round shapes of few segments leave between their curve and their corners.
void expect_close_box(const Bounds& known, const Bounds& made, const std::string& what) {
    SCOPED_TRACE(what);
    const Vec3 size = made.size();
    // The slack follows the largest side and is the same on all axes. A plain box of 1 by 2 by 0.5
    // allows 0.1 everywhere, even along its side of 0.5.
    const float slack = 0.05f * std::max({size.x, size.y, size.z});
    for (int axis = 0; axis < 3; ++axis) {
        // Float error grows with the size of a coordinate, so the tolerance does too: 1e-5 up to a
        // coordinate of 1, and 5e-4 at 50.
        const float rounding = 1e-5f * std::max({1.0f, std::abs(made.min()[axis]), std::abs(made.max()[axis])});
        // The first two checks demand that the known box contains the mesh; the next two limit how
        // far it may reach beyond it.
        EXPECT_LE(known.min()[axis], made.min()[axis] + rounding) << "axis " << axis;
        EXPECT_GE(known.max()[axis], made.max()[axis] - rounding) << "axis " << axis;
        EXPECT_GE(known.min()[axis], made.min()[axis] - slack) << "axis " << axis;
        EXPECT_LE(known.max()[axis], made.max()[axis] + slack) << "axis " << axis;
    }
}

TEST(Art, SolidsAreValidAndFaceOutwardInAnyFrame) {
    struct Shape {
        const char* name;
        std::function<void(MeshBuilder&, const Vec3&)> add;  // a convex solid around the point
    };
    // The cylinder's axis is slanted, so its caps line up with no coordinate plane. The pointed
    // cone has a tip radius of 0, where a careless ring of vertices would collapse into triangles
    // of no area.
    const std::vector<Shape> shapes = {
        {"box", [](MeshBuilder& b, const Vec3& c) { b.box(c, Vec3(1.0f, 2.0f, 0.5f), Vec4(1.0f)); }},
        {"sphere", [](MeshBuilder& b, const Vec3& c) { b.sphere(c, Vec3(1.0f), 8, 12, Vec4(1.0f)); }},
        {"ellipsoid", [](MeshBuilder& b, const Vec3& c) { b.sphere(c, Vec3(2.0f, 0.5f, 1.0f), 6, 10, Vec4(1.0f)); }},
        {"cylinder",
         [](MeshBuilder& b, const Vec3& c) { b.cylinder(c - Vec3(0.3f, 1.0f, 0.2f), c + Vec3(0.3f, 1.0f, 0.2f), 0.4f, 12, Vec4(1.0f)); }},
        {"cone", [](MeshBuilder& b, const Vec3& c) { b.cone(c - Vec3(0, 0, 1), c + Vec3(0, 0, 1), 0.5f, 0.1f, 9, Vec4(1.0f)); }},
        {"pointed cone", [](MeshBuilder& b, const Vec3& c) { b.cone(c - Vec3(0, 1, 0), c + Vec3(0, 1, 0), 0.5f, 0.0f, 7, Vec4(1.0f)); }},
    };
    struct Frame {
        const char* name;
        Vec3 position, euler, scale;
    };
    // Uneven scaling tilts normals unless they are corrected for it, and a scale of -1 on one axis
    // reverses the winding of every triangle. The builder has to make up for both to pass the
    // outward checks.
    const Frame frames[] = {{"plain", Vec3(0.0f), Vec3(0.0f), Vec3(1.0f)},
                            {"turned and stretched", Vec3(3.0f, -1.0f, 2.0f), Vec3(30.0f, 70.0f, -15.0f), Vec3(1.0f, 2.0f, 0.5f)},
                            {"mirrored", Vec3(-2.0f, 0.0f, 5.0f), Vec3(0.0f, 45.0f, 0.0f), Vec3(-1.0f, 1.0f, 1.0f)}};
    for (const Shape& shape : shapes) {
        for (const Frame& frame : frames) {
            MeshBuilder b;
            b.set_frame(frame.position, frame.euler, frame.scale);
            shape.add(b, Vec3(0.0f));
            const std::string what = std::string(shape.name) + ", " + frame.name;
            expect_valid(b.mesh(), what);
            // Each shape is added around the local origin, which the frame moves to its position,
            // so that position is the centre to measure from.
            expect_outward(b.mesh(), frame.position, what);
            // Closed, seams and caps included, so the renderer may cull its back faces.
            EXPECT_EQ(front::closed_surface_facing(b.mesh().positions, b.mesh().indices), front::SurfaceFacing::Outward)
                << what;
            // A box-only builder takes the same calls but keeps no vertices, just the bounds.
            // Running the shape through both shows that the cheap box agrees with the real
            // triangles.
            MeshBuilder box = MeshBuilder::box_only();
            box.set_frame(frame.position, frame.euler, frame.scale);
            shape.add(box, Vec3(0.0f));
            EXPECT_TRUE(box.mesh().positions.empty()) << what;
            expect_close_box(box.bounds(), b.mesh().bounds(), what);
        }
    }
}

TEST(Art, GridFacesUpAndRefusesListsThatDoNotFit) {
    MeshBuilder b;
    // Two cells by one need 3 x 2 = 6 heights, given row by row. Vertex 4 is column 1 of row 1: x
    // is -1 + 1 = 0, z is 0 + 1 = 1, and its height is 2.
    const std::vector<float> heights{0.0f, 1.0f, 0.0f, 0.5f, 2.0f, 0.5f};
    const std::vector<Vec4> colours(6, Vec4(0.2f, 0.5f, 0.1f, 1.0f));
    b.grid(Vec3(-1.0f, 0.0f, 0.0f), 1.0f, 2, 1, heights, colours);
    expect_valid(b.mesh(), "grid");
    EXPECT_EQ(b.mesh().positions.size(), 6u);
    EXPECT_EQ(b.mesh().positions[4], Vec3(0.0f, 2.0f, 1.0f));
    for (const Vec3& n : b.mesh().normals) EXPECT_GT(n.y, 0.0f);
    for (std::size_t t = 0; t < b.mesh().indices.size(); t += 3) {
        const auto& p = b.mesh().positions;
        const auto& i = b.mesh().indices;
        EXPECT_GT(glm::cross(p[i[t + 1]] - p[i[t]], p[i[t + 2]] - p[i[t]]).y, 0.0f);
    }
    // Two cells by two would need nine heights and nine colours, so the six given must be refused
    // rather than read past their end.
    EXPECT_THROW(b.grid(Vec3(0.0f), 1.0f, 2, 2, heights, colours), std::invalid_argument);
}

TEST(Art, GridOnUnevenLinesStandsOnThemAndFacesUp) {
    MeshBuilder b;
    // Here the lists hold line positions, not cells: 4 x 3 lines give 12 vertices and 3 x 2 cells,
    // with two triangles of three indices each, 36 in all. Vertex 5 is 1 x 4 + 1, and its height
    // is 1 + 1 - 0.5 = 1.5.
    const std::vector<float> xs{-10.0f, -1.0f, 0.0f, 8.0f}, zs{0.0f, 0.5f, 20.0f};
    b.grid(xs, zs, -0.5f, [](int c, int r) { return static_cast<float>(c + r); },
           [](int, int) { return Vec4(0.2f, 0.5f, 0.1f, 1.0f); });
    expect_valid(b.mesh(), "uneven grid");
    EXPECT_EQ(b.mesh().positions.size(), 12u);
    EXPECT_EQ(b.mesh().indices.size(), 3u * 2u * 3u * 2u);
    EXPECT_EQ(b.mesh().positions[5], Vec3(-1.0f, 1.5f, 0.5f));  // column 1, row 1, above the base
    for (const Vec3& n : b.mesh().normals) EXPECT_GT(n.y, 0.0f);
    const auto& p = b.mesh().positions;
    const auto& i = b.mesh().indices;
    for (std::size_t t = 0; t < i.size(); t += 3) EXPECT_GT(glm::cross(p[i[t + 1]] - p[i[t]], p[i[t + 2]] - p[i[t]]).y, 0.0f);
    const auto flat = [](int, int) { return 0.0f; };
    const auto green = [](int, int) { return Vec4(0.2f, 0.5f, 0.1f, 1.0f); };
    // Lines must strictly increase and there must be at least two of them. Falling lines would
    // turn cells over, equal ones would give cells without area, and a single line bounds no cell.
    const std::vector<float> backwards{0.0f, 2.0f, 1.0f}, twice{0.0f, 1.0f, 1.0f}, one{0.0f};
    for (const auto* lines : {&backwards, &twice, &one}) {
        EXPECT_THROW(b.grid(*lines, zs, 0.0f, flat, green), std::invalid_argument);
        EXPECT_THROW(b.grid(xs, *lines, 0.0f, flat, green), std::invalid_argument);
    }
}

TEST(Art, SurfaceAroundClosesOnItselfAndFacesItsSide) {
    // The inside of a band around the y axis: columns run round it, rows up it.
    constexpr int columns = 8;
    const auto point = [](int c, int r) {
        const float bearing = 2.0f * 3.14159265f * static_cast<float>(c) / columns;
        return Vec3(std::sin(bearing), static_cast<float>(r), std::cos(bearing));
    };
    MeshBuilder b;
    // The 2 counts rows of points, not of cells, so the band is one cell high. Closed, its 8
    // columns make 8 cells and 48 indices; left open, they make 7 cells and 42.
    b.surface(columns, 2, true, point, [](int, int) { return Vec4(1.0f); });
    expect_valid(b.mesh(), "band");
    EXPECT_EQ(b.mesh().indices.size(), columns * 2u * 3u);  // the last column joins the first
    const auto& p = b.mesh().positions;
    const auto& i = b.mesh().indices;
    // The vector without its y part points away from the axis, so a negative dot product means the
    // normal looks inward. The triangles below get the same test at their middle.
    for (std::size_t v = 0; v < p.size(); ++v) EXPECT_LT(glm::dot(b.mesh().normals[v], Vec3(p[v].x, 0.0f, p[v].z)), 0.0f);
    for (std::size_t t = 0; t < i.size(); t += 3) {
        const Vec3 middle = (p[i[t]] + p[i[t + 1]] + p[i[t + 2]]) / 3.0f;
        EXPECT_LT(glm::dot(glm::cross(p[i[t + 1]] - p[i[t]], p[i[t + 2]] - p[i[t]]), Vec3(middle.x, 0.0f, middle.z)), 0.0f);
    }
    MeshBuilder open;
    open.surface(columns, 2, false, point, [](int, int) { return Vec4(1.0f); });
    EXPECT_EQ(open.mesh().indices.size(), (columns - 1) * 2u * 3u);
    MeshBuilder box = MeshBuilder::box_only();
    // The colour function throws, so this line also proves that a box-only builder never asks for
    // colours.
    box.surface(columns, 2, true, point, [](int, int) -> Vec4 { throw std::logic_error("a box needs no colours"); });
    expect_close_box(box.bounds(), b.mesh().bounds(), "band's box");
    // One row of points encloses no cell and is refused, as a single grid line is.
    EXPECT_THROW(b.surface(columns, 1, true, point, [](int, int) { return Vec4(1.0f); }), std::invalid_argument);
}

// Every drawn piece of the game's content: each level with its boards, blockers and range
// art, the rifles, tracer, case and bullet camera, the range backdrop, an island and its sea.
// The box each mesh gives before its triangles are made holds them all and is hardly larger.
TEST(Art, EveryGeneratedMeshIsValid) {
    TestWorld t;
    const LevelData data = load_level_data(default_level_file());
    t.build([&](World& w) {
        register_level_templates(w, data);
        register_rifle_templates(w);
        register_golden_bullet_template(w);
        // All levels stand on the same spot. That does no harm, because each mesh is checked in
        // its own coordinates and nothing depends on where its object stands.
        for (const LevelRecord& level : data.levels) w.instantiate(level_template_name(level.level), Vec3(0.0f), math::identity());
        for (const char* name : {tracer_template_name, shell_template_name, "golden_bullet"}) {
            w.instantiate(name, Vec3(0.0f, 50.0f, 0.0f), math::identity());
        }
        for (int number = 1; number <= rifle_count; ++number) make_rifle(w, number);
        add_range_backdrop(w, w.create("shooting_range_environment"));
    });
    std::vector<std::string> names;
    for (const Renderer* r : t.world().find_all<Renderer>()) {
        ASSERT_TRUE(r->mesh) << r->object().name();
        // The box is asked for before the triangles, so it is the one the mesh gives in advance.
        // Asking for data() first would no longer test that.
        const Bounds known = r->mesh->bounds();
        const MeshData& made = r->mesh->data();
        expect_valid(made, r->object().name());
        expect_close_box(known, made.bounds(), r->object().name());
        names.push_back(r->object().name());
    }
    // The loop above checks only what it finds, so a piece that was no longer built would go
    // unnoticed. This list makes sure that the main kinds of art were among the meshes.
    for (const char* art : {"range_ground", "range_trees", "range_markers", "firing_point", "board_rings",
                            "board_backing", "blocker", "model", "Bullet", "Shell", "golden_bullet", "far_hills"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), art), names.end()) << art;
    }
    Random random(3);
    expect_valid(island_terrain(random)->data(), "island");
    expect_valid(water_plane(500.0f)->data(), "water");
}

TEST(Art, BlockerArtFillsItsColliderBox) {
    const Vec3 size{4.0f, 0.8f, 0.4f};
    for (const char* kind : {"wall", "building_blocker", "blocker"}) {
        const Bounds box = blocker_mesh(kind, size)->bounds();
        for (int axis = 0; axis < 3; ++axis) {
            // Extents are half sizes, hence the doubling. The art may differ by 16% of each side:
            // 0.64 on the side of 4, but only 0.064 on the side of 0.4.
            EXPECT_NEAR(box.extents[axis] * 2.0f, size[axis], size[axis] * 0.16f) << kind << " axis " << axis;
            EXPECT_NEAR(box.center[axis], 0.0f, 0.02f) << kind << " axis " << axis;
        }
    }
}

TEST(Art, FourRiflesDifferAndPointTheirBarrelsForward) {
    TestWorld t;
    std::vector<const Mesh*> meshes;
    t.build([&](World& w) {
        for (int number = 1; number <= rifle_count; ++number) {
            // The model is expected as the second child of the rifle. A failed ASSERT inside the
            // lambda leaves only the lambda, so the count of four below is what catches a list cut
            // short. The mesh pointers are borrowed and need the rifles to stay in the world.
            Object& model = *make_rifle(w, number).transform().child(1);
            ASSERT_EQ(model.name(), "model");
            meshes.push_back(model.get<Renderer>()->mesh.get());
        }
    });
    ASSERT_EQ(meshes.size(), 4u);
    for (std::size_t a = 0; a < meshes.size(); ++a) {
        const Bounds box = meshes[a]->bounds();
        // Both sides of the comparison are half sizes, so the ratio holds for full sizes: a rifle
        // is over three times as long as it is wide or high.
        EXPECT_GT(box.extents.z, 3.0f * std::max(box.extents.x, box.extents.y)) << "rifle " << a + 1;
        EXPECT_GT(box.max().z, 0.6f) << "rifle " << a + 1;  // the muzzle well ahead of the grip
        for (std::size_t b = a + 1; b < meshes.size(); ++b) {
            const bool same_shape = meshes[a]->data().positions == meshes[b]->data().positions;
            const bool same_finish = meshes[a]->data().colors == meshes[b]->data().colors;
            // Shape and finish must both differ. Two rifles with the same vertices in other
            // colours fail, and so do two shapes that share one set of colours.
            EXPECT_FALSE(same_shape || same_finish) << "rifles " << a + 1 << " and " << b + 1;
        }
    }
}

TEST(Art, NeighbouringRingsContrast) {
    for (int ring = 0; ring + 1 < board_ring_count; ++ring) {
        // Converting to Vec3 drops alpha, so only a visible difference in colour counts towards
        // the distance.
        EXPECT_GT(glm::distance(Vec3(board_ring_colour(ring)), Vec3(board_ring_colour(ring + 1))), 0.3f) << ring;
    }
}

// The painted rings are exactly the scoring rings: each ring's paint reaches out to its
// scoring radius and no further, and the face lies in front of the ray's box.
TEST(Art, RingPaintMatchesTheScoringRadii) {
    TestWorld t;
    Object* board = nullptr;
    t.build([&](World& w) { board = &make_board(w, 0.6f, 1.5f); });
    const std::vector<float>& radii = board->get<cal_board_score>()->distances;
    ASSERT_EQ(radii.size(), static_cast<std::size_t>(board_ring_count));
    const Object* face = nullptr;
    for (const Object* child : board->transform().children()) {
        if (child->name() == "board_rings") face = child;
    }
    ASSERT_NE(face, nullptr);
    const MeshData& mesh = face->get<Renderer>()->mesh->data();
    // The board's front is on the negative z side, half the collider's height from its middle.
    // Paint has to lie at a smaller z than that, or the box would cover it.
    const float face_front = -board->get<CylinderCollider>()->height() * 0.5f;

    std::vector<float> reach(radii.size(), 0.0f);
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        const Vec3 p = mesh.positions[v];
        EXPECT_LT(p.z, face_front);
        const float r = glm::length(Vec2(p.x, p.y));
        // The ring this paint belongs to: the innermost whose radius reaches the vertex.
        const auto ring = static_cast<std::size_t>(std::lower_bound(radii.begin(), radii.end(), r - 1e-4f) - radii.begin());
        ASSERT_LT(ring, radii.size()) << "paint beyond the outer ring at " << r;
        // Neighbouring rings share a radius, so position alone cannot tell whose vertex lies
        // there. With radii of 0.1 and 0.2, a vertex at 0.1 is found as ring 0, but if it wears
        // ring 1's colour it is that ring's inner edge and counts for ring 1.
        const bool inner_edge = ring + 1 < radii.size() && std::abs(r - radii[ring]) < 1e-4f &&
                                mesh.colors[v] == board_ring_colour(static_cast<int>(ring + 1));
        const std::size_t owner = inner_edge ? ring + 1 : ring;
        ASSERT_EQ(mesh.colors[v], board_ring_colour(static_cast<int>(owner))) << "radius " << r;
        reach[owner] = std::max(reach[owner], r);
    }
    // A ring with no paint keeps a reach of 0 and fails here, so this also proves that every
    // scoring ring is painted.
    for (std::size_t ring = 0; ring < radii.size(); ++ring) EXPECT_NEAR(reach[ring], radii[ring], 1e-4f) << ring;
}

TEST(Art, IslandFollowsItsSeedAndMeetsTheSea) {
    // The second generator with seed 42 is needed because the first has been drawn from by then
    // and no longer stands at the start of its sequence.
    Random first(42), again(42), other(43);
    const auto a = island_terrain(first);
    const auto b = island_terrain(again);
    const auto c = island_terrain(other);
    EXPECT_EQ(a->data().positions, b->data().positions);
    EXPECT_EQ(a->data().colors, b->data().colors);
    EXPECT_NE(a->data().positions, c->data().positions);

    const Bounds box = a->bounds();
    EXPECT_GT(box.max().y, 5.0f);  // hills
    EXPECT_LT(box.min().y, 0.0f);  // and the sea floor at the edges
    EXPECT_LT(a->data().positions.front().y, 0.0f);
}

}  // namespace
}  // namespace bc
