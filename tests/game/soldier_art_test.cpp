#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/soldier_art.h"
#include "content/soldier_pose.h"
#include "platform/front/closed_surface.h"
#include "platform/media/animation.h"
#include "platform/media/camera.h"
#include "platform/media/particle_effect.h"
#include "platform/media/renderer.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// Every mesh under `root`, with its triangles made.
std::vector<const Renderer*> renderers_under(Object& root) {
    std::vector<const Renderer*> out;
    for (const Renderer* r : root.get_all_in_children<Renderer>(true)) out.push_back(r);
    return out;
}

std::size_t triangles_under(Object& root) {
    std::size_t n = 0;
    for (const Renderer* r : renderers_under(root)) n += r->mesh->data().indices.size() / 3;
    return n;
}

// Each model of the combat art: drawn closed and facing out, so the renderer may cull its back
// faces; its box known before its triangles are made holds them; and it keeps to the triangle
// count its header lists.
TEST(SoldierArt, ModelsAreClosedBoundedAndKeepTheirTriangleCounts) {
    struct Model {
        const char* name;
        std::function<void(World&, Object&)> add;
        std::size_t triangles;
    };
    const std::vector<Model> models = {
        {"soldier", [](World& w, Object& r) { add_soldier_body(w, r); }, 416},
        {"parachute", [](World& w, Object& r) { add_parachute(w, r); }, 180},
        {"vehicle", [](World& w, Object& r) { add_vehicle_body(w, r); }, 368},
        {"jet", [](World& w, Object& r) { add_jet_body(w, r); }, 238},
        {"enemy bullet", [](World& w, Object& r) { add_enemy_bullet_art(w, r); }, 12},
        {"rocket", [](World& w, Object& r) { add_rocket_art(w, r); }, 104},
        {"health bar", [](World& w, Object& r) { add_health_bar(w, r, 2.2f); }, 24},
        {"muzzle flash", [](World& w, Object& r) { add_muzzle_flash(w, r); }, 24},
    };
    for (const Model& model : models) {
        SCOPED_TRACE(model.name);
        TestWorld t;
        Object* root = nullptr;
        t.build([&](World& w) {
            root = &w.create("model");
            model.add(w, *root);
        });
        ASSERT_FALSE(renderers_under(*root).empty());
        for (const Renderer* r : renderers_under(*root)) {
            const MeshData& mesh = r->mesh->data();
            EXPECT_EQ(front::closed_surface_facing(mesh.positions, mesh.indices), front::SurfaceFacing::Outward)
                << r->object().name();
            const Bounds known = r->mesh->bounds();
            for (const Vec3& p : mesh.positions) {
                ASSERT_TRUE(Bounds::from_min_max(known.min() - Vec3(1e-4f), known.max() + Vec3(1e-4f)).contains(p))
                    << r->object().name();
            }
        }
        EXPECT_EQ(triangles_under(*root), model.triangles);
    }
}

}  // namespace
}  // namespace bc
