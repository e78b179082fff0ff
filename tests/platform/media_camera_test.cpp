/*
 * Checks how a Camera turns screen points into rays and world points and back, what its GL
 * matrices do to the game's frame, and which camera counts as main. The geometry tests share one
 * posed camera and lean on default settings: a near plane at 0.3, a far plane at 1000 and a
 * vertical field of view of 60 degrees. The selection tests build worlds with several cameras,
 * change tags, enabling, depth or lifetime, and ask Camera::main or Media's list again, stepping
 * the world only where a destroy has to take effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/input/device.h"
#include "platform/media/camera.h"
#include "platform/media/media.h"
#include "support/test_world.h"

namespace bc {
namespace {

// The tolerance applies to each axis by itself, not to the distance between the points.
void expect_near(const Vec3& actual, const Vec3& expected, float eps, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.z, expected.z, eps) << what;
}

// A 1280x720 screen and one camera at (4, 2, -3) that has turned to face +X and pitched
// 30 degrees down (positive X pitches down, in the game's left-handed frame).
class MediaCamera : public ::testing::Test {
protected:
    void SetUp() override {
        tw.build([this](World& w) {
            Object& o = w.create("view");
            o.transform().set_position({4.0f, 2.0f, -3.0f});
            o.transform().set_rotation(math::euler(30.0f, 90.0f, 0.0f));
            camera = &o.add<Camera>();
        });
    }

    test::TestWorld tw;
    Camera* camera = nullptr;
};

TEST_F(MediaCamera, RayThroughTheScreenCentreIsTheForwardDirection) {
    const Ray ray = camera->screen_point_to_ray({640.0f, 360.0f});
    const Vec3 forward = camera->transform().forward();
    expect_near(ray.direction, forward, 1e-5f, "direction");
    // Rays start on the near plane, 0.3 along forward from the camera, and not at the camera
    // itself.
    expect_near(ray.origin, Vec3(4.0f, 2.0f, -3.0f) + forward * 0.3f, 1e-5f, "origin on the near plane");
}

TEST_F(MediaCamera, ScreenPointsGiveRaysThroughTheViewFrustum) {
    // Worked out by hand: forward (cos 30, -sin 30, 0), up (sin 30, cos 30, 0), right (0, 0, -1);
    // the top edge is 30 degrees above forward, the side edges atan(tan 30 * 16/9) beside it.
    struct Case {
        Vec2 screen;
        Vec3 direction;
    };
    // Screen y grows upwards: 720 cancels the 30 degree pitch and gives a level ray, while 0 looks
    // 60 degrees down. For (320, 540), half way to the left and top edges, add 0.5 * tan 30 * up
    // to forward and take away 0.5 * tan 30 * 16/9 * right: (1.0104, -0.25, 0.5132), which has
    // length 1.1605 and normalises to the last row.
    const std::vector<Case> cases{
        {{640.0f, 360.0f}, {0.86603f, -0.5f, 0.0f}},        {{640.0f, 720.0f}, {1.0f, 0.0f, 0.0f}},
        {{640.0f, 0.0f}, {0.5f, -0.86603f, 0.0f}},          {{1280.0f, 360.0f}, {0.60434f, -0.34892f, -0.71626f}},
        {{0.0f, 0.0f}, {0.3737f, -0.64728f, 0.66436f}},     {{1280.0f, 720.0f}, {0.74741f, 0.0f, -0.66436f}},
        {{320.0f, 540.0f}, {0.87064f, -0.21543f, 0.44223f}},
    };
    for (const Case& c : cases) {
        const Ray ray = camera->screen_point_to_ray(c.screen);
        SCOPED_TRACE(testing::Message() << "screen " << c.screen.x << ", " << c.screen.y);
        expect_near(ray.direction, c.direction, 1e-4f, "direction");
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    }
}

TEST_F(MediaCamera, WorldToScreenUndoesScreenToWorld) {
    // The third number is the depth along forward in world units. The points include one on the
    // near plane, one near the far plane and one outside the screen, which must come back
    // unclamped.
    for (const Vec3& px_depth : {Vec3(640.0f, 360.0f, 10.0f), Vec3(0.0f, 0.0f, 0.3f), Vec3(1280.0f, 720.0f, 900.0f),
                                 Vec3(100.0f, 650.0f, 42.5f), Vec3(-200.0f, 900.0f, 5.0f)}) {
        const Vec3 world = camera->screen_to_world_point(px_depth);
        // The allowance grows with depth, from about 0.002 at the near plane to 0.02 at 900, since
        // float error grows with the size of the coordinates.
        expect_near(camera->world_to_screen_point(world), px_depth, 2e-3f * (1.0f + px_depth.z / 100.0f),
                    "round trip");
        const Ray ray = camera->screen_point_to_ray(Vec2(px_depth));
        // Depth runs along forward and not along the ray, so off centre it cannot serve as the
        // ray's parameter. Projecting onto the unit direction gives the distance that point()
        // takes.
        const float along = glm::dot(world - ray.origin, ray.direction);
        expect_near(ray.point(along), world, 1e-3f, "the point lies on the ray");
    }
    const Vec3 ahead = camera->transform().position() + camera->transform().forward() * 10.0f;
    expect_near(camera->world_to_screen_point(ahead), {640.0f, 360.0f, 10.0f}, 1e-3f, "straight ahead");
    const Vec3 behind = camera->transform().position() - camera->transform().forward() * 10.0f;
    // A point behind the camera has negative depth, which is how a caller can tell it from one in
    // front; its x and y are not checked.
    EXPECT_NEAR(camera->world_to_screen_point(behind).z, -10.0f, 1e-4f);
}

TEST_F(MediaCamera, ScreenSizeAndFieldOfViewComeFromTheDeviceAndTheCamera) {
    Device& device = tw.world().system<Device>();
    // The size is changed after the camera was made, so the camera has to read it from the device
    // when asked.
    device.screen_width = 600;
    device.screen_height = 600;
    camera->field_of_view = 90.0f;
    // Without rotation the camera looks along +Z with +X to the right, so the corner ray is (1, 1,
    // 1) normalised, tan 45 being 1 on both axes.
    camera->transform().set_rotation(math::identity());
    // A square screen at 90 degrees: the corner ray leaves at 45 degrees on both axes.
    expect_near(camera->screen_point_to_ray({600.0f, 600.0f}).direction, glm::normalize(Vec3(1.0f)), 1e-5f, "corner");
    device.screen_height = 0;  // a minimised window must not make the maths blow up
    EXPECT_TRUE(std::isfinite(camera->aspect()));
}

TEST_F(MediaCamera, GlMatricesKeepTheGameFrameOnScreen) {
    // The view matrix is applied first, then the projection; dividing by w afterwards gives
    // normalised device coordinates, in which OpenGL puts the near plane at z = -1 and the far
    // plane at +1.
    const Mat4 to_clip = camera->gl_projection_matrix() * camera->gl_view_matrix();
    const auto ndc = [&](const Vec3& world) {
        const Vec4 clip = to_clip * Vec4(world, 1.0f);
        return Vec3(clip) / clip.w;
    };
    const Vec3 eye = camera->transform().position();
    const Vec3 forward = camera->transform().forward();
    expect_near(ndc(eye + forward * 0.3f), {0.0f, 0.0f, -1.0f}, 1e-4f, "near plane");
    expect_near(ndc(eye + forward * 1000.0f), {0.0f, 0.0f, 1.0f}, 1e-4f, "far plane");
    // The game's frame is left-handed while OpenGL's eye space by convention looks down -z, so a
    // missing or doubled flip would mirror the picture and turn this sign.
    EXPECT_GT(ndc(eye + forward * 10.0f + camera->transform().right()).x, 0.0f) << "right stays right";
    EXPECT_GT(ndc(eye + forward * 10.0f + camera->transform().up()).y, 0.0f) << "up stays up";
}

TEST(MediaCameraMain, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    test::TestWorld tw;
    Camera* disabled = nullptr;
    Camera* untagged = nullptr;
    Camera* inactive = nullptr;
    Camera* main = nullptr;
    tw.build([&](World& w) {
        auto make = [&](const char* name, const char* tag) -> Camera& {
            Object& o = w.create(name);
            o.set_tag(tag);
            return o.add<Camera>();
        };
        disabled = &make("disabled", "MainCamera");
        disabled->set_enabled(false);
        untagged = &make("untagged", "Untagged");
        inactive = &make("inactive", "MainCamera");
        inactive->object().set_active(false);
        main = &make("main", "MainCamera");
    });
    EXPECT_EQ(Camera::main(tw.world()), main);
    disabled->set_enabled(true);
    // Among cameras that qualify the earliest made wins, so switching this one on takes the role
    // from a camera that already had it.
    EXPECT_EQ(Camera::main(tw.world()), disabled);
    disabled->set_enabled(false);
    main->set_enabled(false);
    EXPECT_EQ(Camera::main(tw.world()), nullptr);
    inactive->object().set_active(true);
    EXPECT_EQ(Camera::main(tw.world()), inactive);
}

TEST(MediaCameraMain, MainFollowsEveryKindOfCameraChange) {
    // The holder is tagged and made first but has no camera yet; the spare is not tagged.
    test::TestWorld tw;
    Object* holder = nullptr;
    Camera* first = nullptr;
    Camera* second = nullptr;
    Camera* spare = nullptr;
    Camera* held = nullptr;
    tw.build([&](World& w) {
        auto make = [&](const char* name, const char* tag) -> Camera& {
            Object& o = w.create(name);
            o.set_tag(tag);
            return o.add<Camera>();
        };
        holder = &w.create("holder");
        holder->set_tag("MainCamera");
        first = &make("first", "MainCamera");
        second = &make("second", "MainCamera");
        spare = &make("spare", "Untagged");
    });
    World& w = tw.world();
    struct Step {
        const char* what;
        std::function<void()> change;
        // Points to the variable and not to the camera, because held is still null while the table
        // is built and is only set by its own step.
        Camera* const* main;
    };
    Camera* const none = nullptr;
    // The steps run in order, each on the state left by the ones before. The depth step shows that
    // main ignores depth: second stays main at 5 although spare, tagged by then, has a lower one.
    // The holder step shows that the object's age counts: held is the newest camera but sits on
    // the oldest object.
    const std::vector<Step> steps = {
        {"as built", [] {}, &first},
        {"first disabled", [&] { first->set_enabled(false); }, &second},
        {"first enabled again", [&] { first->set_enabled(true); }, &first},
        {"first's object deactivated", [&] { first->object().set_active(false); }, &second},
        {"first's object activated again", [&] { first->object().set_active(true); }, &first},
        {"first's object given another tag", [&] { first->object().set_tag("Untagged"); }, &second},
        {"the spare, made later, tagged", [&] { spare->object().set_tag("MainCamera"); }, &second},
        {"second's depth changed", [&] { second->depth = 5.0f; }, &second},
        {"second destroyed",
         [&] {
             w.destroy(*second);
             // destroy takes effect with the step, whereas the later destroy_now needs none.
             tw.step();
         },
         &spare},
        {"a camera added to the holder, made first", [&] { held = &holder->add<Camera>(); }, &held},
        {"the holder removed at once", [&] { w.destroy_now(*holder); }, &spare},
        {"first's object tagged again", [&] { first->object().set_tag("MainCamera"); }, &first},
        {"every camera disabled",
         [&] {
             // Only these two are left by now, as second was destroyed and held went with its
             // holder.
             first->set_enabled(false);
             spare->set_enabled(false);
         },
         &none},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Camera::main(w), *step.main) << step.what;
        // Asking twice with no change in between makes sure that a remembered answer agrees with
        // the one just worked out.
        EXPECT_EQ(Camera::main(w), *step.main) << step.what << ", asked again";
    }
}

// Notes which camera is main while its own object is being deactivated.
class MainWatcher : public Behaviour {
public:
    Camera* seen = nullptr;
    void on_disable() override { seen = Camera::main(world()); }
};

TEST(MediaCameraMain, ACameraWhoseObjectIsBeingDeactivatedIsNoLongerMainBeforeItsOnDisable) {
    test::TestWorld tw;
    MainWatcher* watcher = nullptr;
    Camera* eye = nullptr;
    Camera* backup = nullptr;
    tw.build([&](World& w) {
        Object& o = w.create("eye");
        o.set_tag("MainCamera");
        // Added ahead of the camera, so if callbacks run in that order the camera has not yet had
        // its own on_disable when the watcher looks.
        watcher = &o.add<MainWatcher>();
        eye = &o.add<Camera>();
        Object& b = w.create("backup");
        b.set_tag("MainCamera");
        backup = &b.add<Camera>();
    });
    ASSERT_EQ(Camera::main(tw.world()), eye);
    eye->object().set_active(false);
    // The watcher already saw the backup from inside the deactivation, so code in on_disable does
    // not get the camera that is going away.
    EXPECT_EQ(watcher->seen, backup);
    EXPECT_EQ(Camera::main(tw.world()), backup);
}

TEST(MediaCameraList, EnabledCamerasAreListedInDepthOrder) {
    test::TestWorld tw;
    std::vector<Camera*> cams;
    tw.build([&](World& w) {
        // The two cameras at -1 check the tie: they keep the order they were made in, cams[1]
        // before cams[3].
        for (float depth : {2.0f, -1.0f, 0.0f, -1.0f}) {
            Camera& c = w.create("cam").add<Camera>();
            // Depth is written after the camera was added, so the list must go by the current
            // value and not by the one at creation.
            c.depth = depth;
            cams.push_back(&c);
        }
    });
    Media& media = tw.world().system<Media>();
    EXPECT_EQ(media.cameras(), (std::vector<Camera*>{cams[1], cams[3], cams[2], cams[0]}));
    // Disabling and destroying must both take a camera off the list, and the two left keep their
    // depth order.
    cams[3]->set_enabled(false);
    tw.world().destroy(cams[0]->object());
    tw.step();
    EXPECT_EQ(media.cameras(), (std::vector<Camera*>{cams[1], cams[2]}));
}

}  // namespace
}  // namespace bc
