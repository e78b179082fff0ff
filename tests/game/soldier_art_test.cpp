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
// faces; its box known before its triangles are made holds them; and it keeps within the triangle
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
        EXPECT_LE(triangles_under(*root), model.triangles);
        EXPECT_GT(triangles_under(*root), model.triangles / 2);  // the count listed is the model's, not a loose cap
    }
}

struct SoldierScene {
    TestWorld t;
    Object* root = nullptr;
    SoldierBody body;

    SoldierScene() {
        t.build([&](World& w) {
            root = &w.create("soldier");
            body = add_soldier_body(w, *root);
        });
    }
    Vec3 angles(const char* part) { return t.named(part).transform().local_euler_angles(); }
    // The world height of the top of the helmet.
    float helmet_top() {
        Object& helmet = t.named("helmet");
        return helmet.get<Renderer>()->bounds().max().y;
    }
};

// Pitch in (-180, 180] of a part, from its local angles.
float pitch(const Vec3& euler) { return math::delta_angle(0.0f, euler.x); }

TEST(SoldierArt, ClipsPoseTheBodyVisibly) {
    SoldierScene s;
    ASSERT_TRUE(s.body.animation->play(soldier_clip::moving));
    s.t.step();
    const float standing = s.helmet_top();
    EXPECT_NEAR(standing, soldier_height, 0.08f);
    // The walk swings the legs one way and then the other.
    const float early = pitch(s.angles("left_leg"));
    s.t.step_seconds(soldier_clip::moving_length * 0.5f);
    const float later = pitch(s.angles("left_leg"));
    EXPECT_GT(std::abs(early - later), 20.0f);

    // Death: face down within the clip, and it stays down once the clip has ended.
    ASSERT_TRUE(s.body.animation->cross_fade(soldier_clip::death, 0.1f));
    s.t.step_seconds(soldier_clip::death_length + 0.5f);
    EXPECT_FALSE(s.body.animation->is_playing());
    EXPECT_GT(pitch(s.angles("body")), 80.0f);
    EXPECT_LT(s.helmet_top(), 0.7f);
    s.t.step(10);
    EXPECT_LT(s.helmet_top(), 0.7f);
}

TEST(SoldierArt, ABlastThrowsTheBodyBackOntoItsBack) {
    SoldierScene s;
    s.root->transform().set_euler_angles({0.0f, 90.0f, 0.0f});  // facing +x
    ASSERT_TRUE(s.body.animation->play(soldier_clip::explosion_death));
    s.t.step_seconds(soldier_clip::explosion_death_length * 0.2f);
    EXPECT_GT(s.body.body->transform().position().y, 1.4f);  // up in the air
    s.t.step_seconds(soldier_clip::explosion_death_length);
    const Vec3 at = s.body.body->transform().position();
    EXPECT_LT(at.x, -2.5f);  // thrown back, away from where it faced
    EXPECT_LT(at.y, 0.4f);
    EXPECT_LT(pitch(s.angles("body")), -80.0f);
}

// Each play of the firing clip, one shot: the flash shows at its start and not after.
TEST(SoldierArt, MuzzleFlashShowsAtTheStartOfEachShot) {
    SoldierScene s;
    const Renderer& flash = *s.body.muzzle_flash->get<Renderer>();
    EXPECT_FALSE(flash.visible);
    for (int shot = 0; shot < 2; ++shot) {
        ASSERT_TRUE(s.body.animation->play(soldier_clip::firing));
        s.t.step();
        EXPECT_TRUE(flash.visible) << shot;
        s.t.step_seconds(0.1f);
        EXPECT_FALSE(flash.visible) << shot;
        s.t.step_seconds(soldier_clip::firing_length);
        EXPECT_FALSE(s.body.animation->is_playing(soldier_clip::firing));
    }
    // Aimed: the rifle points where the soldier faces.
    EXPECT_GT(s.body.muzzle->transform().forward().z, 0.95f);
}

TEST(SoldierArt, ClipNamesSitWhereTheSoldierReadsThem) {
    const std::vector<std::string> names = soldier_animation_names();
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(names[4], soldier_clip::death);
    EXPECT_EQ(names[5], soldier_clip::firing);
    EXPECT_EQ(names[6], soldier_clip::explosion_death);
    EXPECT_EQ(names[7], soldier_clip::moving);
    SoldierScene s;
    for (std::size_t i = 4; i < names.size(); ++i) EXPECT_TRUE(s.body.animation->has_clip(names[i])) << names[i];
    EXPECT_TRUE(s.body.animation->has_clip(soldier_clip::up));
    EXPECT_EQ(s.body.animation->state(soldier_clip::firing)->length(), 0.6f);
    EXPECT_EQ(s.body.animation->state(soldier_clip::moving)->clip().wrap, WrapMode::Loop);
}

TEST(SoldierArt, LooksFollowTheSeed) {
    std::vector<int> seen(soldier_uniforms * soldier_skins, 0);
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        const SoldierLook a = soldier_look(seed), b = soldier_look(seed);
        EXPECT_EQ(a.uniform, b.uniform);
        EXPECT_EQ(a.skin, b.skin);
        ASSERT_GE(a.uniform, 0);
        ASSERT_LT(a.uniform, soldier_uniforms);
        ASSERT_GE(a.skin, 0);
        ASSERT_LT(a.skin, soldier_skins);
        ++seen[static_cast<std::size_t>(a.uniform * soldier_skins + a.skin)];
    }
    for (int n : seen) EXPECT_GT(n, 0);

    // A look out of the palettes takes their nearest shades.
    TestWorld t;
    t.build([](World& w) { add_soldier_body(w, w.create("soldier"), SoldierLook{99, -5}); });
    EXPECT_TRUE(t.named("torso").get<Renderer>()->mesh);
}

// The foreground is 3 units long and centred, so the health rule's scale and shift keep its
// left end in place; and the bar turns to the camera.
TEST(SoldierArt, HealthBarShrinksTowardItsLeftEndAndFacesTheCamera) {
    TestWorld t;
    HealthBar bar;
    Object* camera = nullptr;
    t.build([&](World& w) {
        camera = &w.create("camera");
        camera->set_tag("MainCamera");
        camera->add<Camera>();
        camera->transform().set_position({10.0f, 3.0f, -20.0f});
        camera->transform().look_at({0.0f, 2.0f, 0.0f});
        Object& soldier = w.create("soldier");
        soldier.transform().set_euler_angles({0.0f, 120.0f, 0.0f});
        bar = add_health_bar(w, soldier, 2.2f, 1.0f);
    });
    const Bounds full = bar.foreground->get<Renderer>()->mesh->bounds();
    EXPECT_NEAR(full.size().x, 3.0f, 1e-4f);
    EXPECT_NEAR(full.center.x, 0.0f, 1e-4f);
    for (float f : {1.0f, 0.5f, 0.1f}) {
        bar.foreground->transform().set_local_scale({f, 1.0f, 1.0f});
        bar.foreground->transform().set_local_position({-1.5f * (1.0f - f), 0.0f, 0.0f});
        t.step();
        const Vec3 left = bar.bar->transform().inverse_transform_point(bar.foreground->transform().transform_point({-1.5f, 0.0f, 0.0f}));
        EXPECT_NEAR(left.x, -1.5f, 1e-4f) << f;
    }
    EXPECT_LT(math::angle(bar.bar->transform().rotation(), camera->transform().rotation()), 0.1f);
    // The foreground lies between the camera and the background.
    const Vec3 towards_camera = -camera->transform().forward();
    const Vec3 back = bar.bar->get<Renderer>()->bounds().center;
    const Vec3 front = bar.foreground->get<Renderer>()->bounds().center;
    EXPECT_GT(glm::dot(front - back, towards_camera), 0.0f);
}

// The blood and the explosion clean up after themselves; the explosion lasts as long as its smoke.
TEST(SoldierArt, EffectsRemoveThemselvesWhenSpent) {
    TestWorld t;
    ObjectRef blood, blast;
    t.build([&](World& w) {
        Object& b = w.create("blood");
        set_blood_puff(b.add<ParticleEffect>());
        blood = b.ref();
        Object& e = w.create("explosion");
        add_explosion_art(e);
        blast = e.ref();
    });
    t.step_seconds(1.0f);
    EXPECT_FALSE(blood.get());
    EXPECT_TRUE(blast.get());
    t.step_seconds(1.5f);
    EXPECT_FALSE(blast.get());
}

}  // namespace
}  // namespace bc
