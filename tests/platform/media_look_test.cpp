/*
 * Checks the colours and bounds renderers report, the life of a particle burst, and fog and render
 * settings. Scenes are built through a TestWorld callback, and the renderer and particle tests
 * keep raw pointers to the components made there. The particle tests then move game time on in
 * equal frames and read the state back, so their results hang on exact frame counts. The fog
 * arithmetic needs no world and runs on a bare RenderSettings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/media/media.h"
#include "platform/media/particle_effect.h"
#include "platform/media/renderer.h"
#include "support/test_world.h"

namespace bc {
namespace {

// An eighth of a second is exact in binary, so ages add up without rounding: four frames make
// exactly 0.5, the burst's lifetime.
constexpr float frame = 0.125f;

std::shared_ptr<Mesh> unit_cube() {
    MeshData cube;
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of corner pick the signs of x, y and z: corner 5 (binary 101) gives
        // (0.5, -0.5, 0.5).
        cube.positions.push_back({corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f});
    }
    return std::make_shared<Mesh>(std::move(cube));
}

TEST(MediaRenderer, NamedColoursFallBackToTheMaterialColour) {
    test::TestWorld tw;
    Renderer* tint = nullptr;
    tw.build([&](World& w) { tint = &w.create("tint").add<Renderer>(); });
    tint->color = {0.2f, 0.4f, 0.6f, 1.0f};
    EXPECT_EQ(tint->get_color("_TintColor"), tint->color);
    tint->set_color("_TintColor", {1.0f, 0.8f, 0.0f, 0.25f});
    EXPECT_EQ(tint->get_color("_TintColor"), Vec4(1.0f, 0.8f, 0.0f, 0.25f));
    EXPECT_EQ(tint->color, Vec4(0.2f, 0.4f, 0.6f, 1.0f));
    tint->set_color("_Color", {0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(tint->color, Vec4(0.0f, 1.0f, 0.0f, 1.0f)) << "_Color is the material colour itself";
    // The one entry is "_TintColor"; writing "_Color" went to the color field and adds none.
    EXPECT_EQ(tint->named_colors().size(), 1u);
}

TEST(MediaRenderer, BoundsFollowThePlacedMeshAndOnlyEnabledRenderersAreListed) {
    test::TestWorld tw;
    Renderer* board = nullptr;
    Renderer* empty = nullptr;
    tw.build([&](World& w) {
        Object& parent = w.create("stand");
        parent.transform().set_position({10.0f, 0.0f, 0.0f});
        Object& o = w.create("board", &parent);
        o.transform().set_local_position({0.0f, 1.0f, 0.0f});
        o.transform().set_local_rotation(math::euler(0.0f, 45.0f, 0.0f));
        o.transform().set_local_scale(Vec3(2.0f));
        board = &o.add<Renderer>();
        board->mesh = unit_cube();
        Object& marker = w.create("marker");
        marker.transform().set_position({0.0f, 0.0f, 5.0f});
        empty = &marker.add<Renderer>();
    });
    const Bounds b = board->bounds();
    const float half = std::sqrt(2.0f);  // a 2-unit cube turned 45 degrees about Y
    EXPECT_NEAR(b.center.x, 10.0f, 1e-5f);
    EXPECT_NEAR(b.center.y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.x, half, 1e-5f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.z, half, 1e-5f);
    // The box tops out at y = 1 + 1 = 2, so 1.9 is inside and 2.1 outside. z = 1.3 fits because
    // the turn widened the half-size from 1 to about 1.41.
    EXPECT_TRUE(b.contains({10.0f, 1.9f, 1.3f}));
    EXPECT_FALSE(b.contains({10.0f, 2.1f, 0.0f}));
    // Without a mesh the bounds shrink to a point at the object's position.
    EXPECT_EQ(empty->bounds().center, Vec3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(empty->bounds().size(), Vec3(0.0f));

    Media& media = tw.world().system<Media>();
    EXPECT_EQ(media.renderers(), (std::vector<Renderer*>{board, empty}));
    // The board itself stays active; being under an inactive parent is enough to drop it from the
    // list.
    board->object().transform().parent()->set_active(false);
    EXPECT_EQ(media.renderers(), std::vector<Renderer*>{empty});
}

// A burst of 12 particles in a 30 degree cone along +Z, living 0.5 s of game time.
class MediaParticles : public ::testing::Test {
protected:
    // Each test calls this first, as effect is null until then. The burst is already out when it
    // returns, before any step.
    void build(bool destroy_when_done) {
        tw.build([&](World& w) {
            Object& o = w.create("smoke");
            o.transform().set_position({1.0f, 2.0f, 3.0f});
            effect = &o.add<ParticleEffect>();
            effect->emission_count = 12;
            effect->lifetime = 0.5f;
            effect->spread = 30.0f;
            effect->start_speed = 4.0f;
            effect->destroy_when_done = destroy_when_done;
        });
    }

    test::TestWorld tw;
    ParticleEffect* effect = nullptr;
};

TEST_F(MediaParticles, BurstFliesIntoTheConeAndDiesAfterItsLifetimeOfGameTime) {
    build(false);
    ASSERT_TRUE(effect->is_alive());
    ASSERT_EQ(effect->particles().size(), 12u);
    for (const auto& p : effect->particles()) {
        EXPECT_EQ(p.position, Vec3(1.0f, 2.0f, 3.0f));
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 4.0f + 1e-4f);
        // The spread is measured from the axis, so the cone is 60 degrees across. Speeds range
        // from half of start_speed up to all of it.
        EXPECT_LE(math::angle(p.velocity, math::forward), 30.0f + 1e-3f);
    }
    tw.step(2, frame);
    EXPECT_FLOAT_EQ(effect->particles()[0].age, 0.25f);
    EXPECT_NE(effect->particles()[0].position, Vec3(1.0f, 2.0f, 3.0f));

    tw.set_time_scale(0.0f);
    const Vec3 held = effect->particles()[0].position;
    // Twenty frames would be 2.5 s, five lifetimes, but at time scale 0 no particle moves or ages.
    tw.step(20, frame);
    EXPECT_EQ(effect->particles()[0].position, held);
    EXPECT_TRUE(effect->is_alive());

    tw.set_time_scale(1.0f);
    // Age goes from 0.25 to 0.375 here and to 0.5 in the next step; reaching the lifetime already
    // ends the burst.
    tw.step(1, frame);
    EXPECT_TRUE(effect->is_alive());
    tw.step(1, frame);
    EXPECT_FALSE(effect->is_alive());
    effect->play();
    EXPECT_EQ(effect->particles().size(), 12u);
    effect->stop();
    EXPECT_FALSE(effect->is_alive());
}

TEST_F(MediaParticles, DestroyWhenDoneRemovesTheObjectOnceTheBurstIsOver) {
    build(true);
    // Taken while the object lives: the effect pointer dangles once the object is destroyed,
    // whereas the reference can still be asked.
    const ObjectRef smoke = effect->object().ref();
    tw.step(3, frame);
    EXPECT_TRUE(smoke.get());
    tw.step(1, frame);
    EXPECT_FALSE(smoke.get());
    EXPECT_TRUE(tw.world().system<Media>().particle_effects().empty());
}

TEST(MediaRenderSettings, FogThinsTheSceneExponentiallyAndEachSceneStartsFromTheDefaults) {
    RenderSettings look;
    EXPECT_FLOAT_EQ(look.fog_factor(500.0f), 1.0f) << "no fog";
    look.fog = true;
    look.fog_density = 0.01f;
    EXPECT_FLOAT_EQ(look.fog_factor(0.0f), 1.0f);
    EXPECT_NEAR(look.fog_factor(100.0f), std::exp(-1.0f), 1e-6f);
    look.fog_mode = FogMode::ExponentialSquared;
    // Density times distance is 0.01 * 200 = 2, and this mode squares it, hence exp(-4).
    EXPECT_NEAR(look.fog_factor(200.0f), std::exp(-4.0f), 1e-6f);

    test::TestWorld tw;
    tw.build([](World& w) {
        RenderSettings& s = w.system<Media>().render_settings;
        s.sky = "island_dusk";
        s.fog = true;
        s.fog_density = 0.0008f;
    });
    EXPECT_EQ(tw.world().system<Media>().render_settings.sky, "island_dusk");
    // A second build in the same TestWorld replaces the scene, and nothing of the first one's look
    // may carry over.
    tw.build([](World&) {}, "plain", 101);
    const RenderSettings& now = tw.world().system<Media>().render_settings;
    EXPECT_TRUE(now.sky.empty());
    EXPECT_FALSE(now.fog);
    EXPECT_FLOAT_EQ(now.fog_density, RenderSettings{}.fog_density);
}

}  // namespace
}  // namespace bc
