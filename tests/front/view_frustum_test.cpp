#include "platform/front/view_frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace bc::front {
namespace {

// An OpenGL camera at the origin looking down -z (90 degrees of view, square, 1 to 100 m), as
// the renderer's matrices give it.
Mat4 camera_clip() { return glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f); }

Bounds box_at(const Vec3& center, float half = 0.5f) { return {center, Vec3(half)}; }

TEST(ViewFrustumTest, TellsWhichBoxesMayShow) {
    struct Case {
        const char* what;
        Bounds box;
        bool shows;
    };
    const Case cases[] = {
        {"straight ahead", box_at({0, 0, -10}), true},
        {"behind the eye", box_at({0, 0, 10}), false},
        {"nearer than the near plane", box_at({0, 0, -0.2f}, 0.1f), false},
        {"past the far plane", box_at({0, 0, -120}), false},
        {"across the far plane", box_at({0, 0, -100.3f}), true},
        {"wholly left of the view", box_at({-12, 0, -10}), false},
        {"across the left edge", box_at({-10.3f, 0, -10}), true},
        {"wholly above the view", box_at({0, 12, -10}), false},
        {"around the eye", box_at({0, 0, 0}, 50.0f), true},
        {"across the near plane", box_at({0, 0, -1.0f}, 0.2f), true},
    };
    for (const Case& c : cases) EXPECT_EQ(box_may_show(camera_clip(), c.box), c.shows) << c.what;
}

TEST(ViewFrustumTest, PlacesTheBoxBeforeTesting) {
    const Bounds unit = box_at({0, 0, 0});
    // Moved behind the eye, turned half round to the front again, and stretched into view from
    // the side.
    const Mat4 behind = glm::translate(Mat4(1.0f), Vec3(0, 0, 10));
    const Mat4 turned = glm::rotate(Mat4(1.0f), glm::radians(180.0f), Vec3(0, 1, 0)) * behind;
    const Mat4 stretched = glm::translate(Mat4(1.0f), Vec3(-15, 0, -10)) * glm::scale(Mat4(1.0f), Vec3(12, 1, 1));
    EXPECT_FALSE(box_may_show(camera_clip() * behind, unit));
    EXPECT_TRUE(box_may_show(camera_clip() * turned, unit));
    EXPECT_TRUE(box_may_show(camera_clip() * stretched, unit));
    EXPECT_FALSE(box_may_show(camera_clip() * glm::translate(Mat4(1.0f), Vec3(-15, 0, -10)), unit));
}

}  // namespace
}  // namespace bc::front
