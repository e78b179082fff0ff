/*
 * Checks the island backdrop against what is drawn, what physics collides with and what the sky
 * settings show. Most cases build an IslandScene and read meshes, colliders and object names back
 * from its world. The first case ties island_height to the terrain's triangles; the sight-line and
 * blocker cases then use that function as their measure of the ground, so read their failures
 * after the first case passes. The rest cover closed surfaces, the triangle budget, repeatable
 * building and the sky that follows the active environment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "content/environment_look.h"
#include "content/island_art.h"
#include "content/soldier_art.h"
#include "platform/engine/random.h"
#include "platform/front/closed_surface.h"
#include "platform/media/media.h"
#include "platform/media/renderer.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// The most triangles an island level may draw: the environment, a level's soldiers and their
// health bars, within the window's budget.
constexpr std::size_t view_budget = 15000;
constexpr std::size_t soldiers_in_view = 10;

// The environment object lives in the world of t, so the pointer, and whatever renderers() or
// art() hand out, must not be used after the scene is gone.
struct IslandScene {
    TestWorld t;
    Object* environment = nullptr;

    IslandScene() {
        t.build([&](World& w) {
            environment = &w.create("island_environment");
            add_island_backdrop(w, *environment);
        });
        t.step();
    }
    // The order of this list counts: TheSameIslandEveryTime compares two scenes entry by entry.
    std::vector<const Renderer*> renderers() const {
        std::vector<const Renderer*> out;
        for (const Renderer* r : environment->get_all_in_children<Renderer>(true)) out.push_back(r);
        return out;
    }
    const Renderer& art(const std::string& name) { return *t.named(name).get<Renderer>(); }
};

// Where the drawn terrain lies under (x, z): straight down onto its triangles.
std::optional<float> drawn_height(const MeshData& mesh, float x, float z) {
    // The first triangle that covers the point wins. A mesh without indices, or a point outside
    // its triangles, gives nullopt.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                   c = mesh.positions[mesh.indices[t + 2]];
        // Twice the signed area of the triangle seen from above. Dividing by it cancels the
        // winding, so both windings work. With a (0, 0), b (2, 0) and c (0, 2) in x and z the area
        // is 4, and the point (0.5, 0.5) gets u = 0.25 and v = 0.25: inside, a quarter of the way
        // along both edges.
        const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        // A triangle standing upright projects to a line; dividing by its area would give
        // meaningless weights.
        if (std::abs(area) < 1e-6f) continue;
        const float u = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / area;
        const float v = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / area;
        // The small tolerance keeps a point on an edge shared by two triangles from being rejected
        // by both through rounding.
        if (u < -1e-5f || v < -1e-5f || u + v > 1.0f + 1e-5f) continue;
        return a.y + u * (b.y - a.y) + v * (c.y - a.y);
    }
    return std::nullopt;
}

TEST(IslandArt, HeightIsTheDrawnGroundAndTheBattleGroundIsFlat) {
    IslandScene s;
    const MeshData& terrain = s.art("island_terrain").mesh->data();
    // The fixed seed gives the same 60 points on each run, so a failure can be repeated.
    Random random(5);
    for (int i = 0; i < 60; ++i) {
        const float x = random.range(-150.0f, 150.0f), z = random.range(-150.0f, 150.0f);
        const std::optional<float> drawn = drawn_height(terrain, x, z);
        if (!drawn) continue;  // deep under the sea, where nothing is drawn
        EXPECT_NEAR(island_height(x, z), *drawn, 1e-3f) << x << ", " << z;
    }
    const IslandArea& area = island_battle_ground;
    for (float x = area.min.x; x <= area.max.x; x += 7.5f) {
        // The area is two-dimensional: its y components hold world z.
        for (float z = area.min.y; z <= area.max.y; z += 7.5f) {
            EXPECT_NEAR(island_height(x, z), island_battle_height, 0.1f) << x << ", " << z;
        }
    }
    // The nest's hill top.
    EXPECT_NEAR(island_height(island_firing_position.x, island_firing_position.z), island_firing_position.y, 1e-3f);
    // The sea all round, however far or odd the point asked for.
    constexpr float inf = std::numeric_limits<float>::infinity();
    // A comparison with NaN is false, so EXPECT_LT also fails if a NaN coordinate makes its way
    // into the returned height.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Vec2& far : {Vec2(0.0f, 195.0f), Vec2(195.0f, 0.0f), Vec2(-195.0f, -195.0f), Vec2(1e6f, 0.0f),
                            Vec2(-inf, inf), Vec2(nan, 0.0f), Vec2(0.0f, nan)}) {
        EXPECT_LT(island_height(far.x, far.y), 0.0f) << far.x << ", " << far.y;
    }
}

// From the nest's eye every point a soldier's chest may take on the battle ground is in plain
// sight: no ground rises into the line and no collider of the environment stands in it.
TEST(IslandArt, TheNestSeesAllOfTheBattleGround) {
    IslandScene s;
    const Vec3 eye = island_firing_position + Vec3(0.0f, 1.6f, 0.0f);
    const IslandArea& area = island_battle_ground;
    const Physics& physics = s.t.world().system<Physics>();
    int checked = 0;
    for (float x = area.min.x; x <= area.max.x; x += 10.0f) {
        for (float z = area.min.y; z <= area.max.y; z += 10.0f) {
            const Vec3 chest{x, island_battle_height + soldier_chest_height, z};
            const Vec3 line = chest - eye;
            // Samples the line at steps of one hundredth of its length, from 2% to just short of
            // the chest. The ground must stay at least 0.2 below each sample, and the first one
            // that fails ends the whole test.
            for (float f = 0.02f; f < 1.0f; f += 0.01f) {
                const Vec3 p = eye + line * f;
                ASSERT_LT(island_height(p.x, p.z), p.y - 0.2f) << "ground in the way of " << x << ", " << z;
            }
            // The ray stops at the chest, so a collider behind the soldier does not count. Unlike
            // the ground check this one carries on, and lists each blocked point.
            EXPECT_FALSE(physics.raycast(eye, glm::normalize(line), glm::length(line))) << x << ", " << z;
            ++checked;
        }
    }
    // An area that became empty or tiny would leave the loops with little to check and the test
    // would still pass; this count prevents that.
    EXPECT_GT(checked, 200);
}

TEST(IslandArt, BlockersAndBuildingsStandOnLandWithTheirColliders) {
    IslandScene s;
    int blockers = 0, buildings = 0;
    for (const Object* o : s.t.world().find_all_with_tag("blocker")) {
        ++blockers;
        const BoxCollider* box = o->get<BoxCollider>();
        ASSERT_TRUE(box) << o->name();
        const Vec3 at = o->transform().position();
        EXPECT_GT(island_height(at.x, at.z), 0.0f) << o->name();
        EXPECT_FALSE(island_battle_ground.contains(at.x, at.z)) << o->name();
        // The art fills the collider's box.
        const Bounds art = o->get<Renderer>()->mesh->bounds();
        // Only the heights are compared, with a tolerance of 35%: a box 2 high accepts art from
        // 1.3 to 2.7 high.
        EXPECT_NEAR(art.size().y, box->size().y, box->size().y * 0.35f) << o->name();
    }
    for (const Object* o : s.t.world().find_all_with_tag("building_blocker")) {
        ++buildings;
        EXPECT_TRUE(o->get<BoxCollider>()) << o->name();
    }
    // Without these minimums a renamed tag would make the loops above run over nothing and pass.
    EXPECT_GE(blockers, 6);
    EXPECT_GE(buildings, 2);
}

// Closed meshes get their back faces culled; the terrain and the sea are open sheets.
TEST(IslandArt, SolidsAreClosedAndTheViewKeepsToItsTriangleBudget) {
    IslandScene s;
    std::size_t triangles = 0;
    for (const Renderer* r : s.renderers()) {
        const MeshData& mesh = r->mesh->data();
        // Counted before the open sheets are skipped, so the terrain and the sea use up budget
        // too.
        triangles += mesh.indices.size() / 3;
        const std::string& name = r->object().name();
        if (name == "island_terrain" || name == "island_sea") continue;
        EXPECT_EQ(front::closed_surface_facing(mesh.positions, mesh.indices), front::SurfaceFacing::Outward) << name;
    }
    // The soldiers stand in a world of their own and serve only to be counted; their triangles are
    // added to the environment's total.
    TestWorld soldiers;
    Object* squad = nullptr;
    soldiers.build([&](World& w) {
        squad = &w.create("squad");
        for (std::size_t i = 0; i < soldiers_in_view; ++i) {
            Object& soldier = w.create("soldier", squad);
            add_soldier_body(w, soldier);
            add_health_bar(w, soldier, 2.3f);
        }
    });
    for (const Renderer* r : squad->get_all_in_children<Renderer>(true)) triangles += r->mesh->data().indices.size() / 3;
    EXPECT_LT(triangles, view_budget);
    std::cout << "island view: " << triangles << " triangles with " << soldiers_in_view << " soldiers\n";
}

TEST(IslandArt, TheSameIslandEveryTime) {
    IslandScene a, b;
    const auto ra = a.renderers(), rb = b.renderers();
    // Must hold before the loop, which indexes rb by the size of ra.
    ASSERT_EQ(ra.size(), rb.size());
    for (std::size_t i = 0; i < ra.size(); ++i) {
        EXPECT_EQ(ra[i]->object().name(), rb[i]->object().name());
        EXPECT_EQ(ra[i]->object().transform().position(), rb[i]->object().transform().position());
        // Exact equality, without tolerance: any randomness that differs between two builds in the
        // same process shows up here.
        EXPECT_EQ(ra[i]->mesh->data().positions, rb[i]->mesh->data().positions) << ra[i]->object().name();
    }
}

// The island's sky shows while its environment is on, and the other environment's when that
// one is switched on instead.
TEST(IslandArt, EnvironmentsSetTheirSky) {
    TestWorld t;
    Object *island = nullptr, *range = nullptr;
    t.build([&](World& w) {
        island = &w.create("island_environment");
        add_island_backdrop(w, *island);
        // Both environments are left switched off after building, so the changes seen below come
        // from set_active.
        island->set_active(false);
        range = &w.create("range_environment");
        range->add<environment_look>();
        range->set_active(false);
    });
    // A reference, so it follows later changes, while island_top below is a copy of the value at
    // that moment.
    const RenderSettings& look = t.world().system<Media>().render_settings;
    island->set_active(true);
    const Vec4 island_top = look.sky_top_color;
    EXPECT_EQ(island_top, island->get<environment_look>()->sky_top_color);
    // If the island used the default sky, the checks at the end could not tell a switch from no
    // change at all.
    EXPECT_NE(island_top, RenderSettings{}.sky_top_color);
    island->set_active(false);
    range->set_active(true);
    // The range's environment_look was added without changing its values, and these checks expect
    // that to give the default sky.
    EXPECT_EQ(look.sky_top_color, RenderSettings{}.sky_top_color);
    EXPECT_EQ(look.sky_horizon_color, RenderSettings{}.sky_horizon_color);
}

}  // namespace
}  // namespace bc
