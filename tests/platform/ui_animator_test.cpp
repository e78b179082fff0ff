/*
 * The fixture puts an Image and an Animator on one object, and the tests step a TestWorld to see
 * how far the rect has moved. Setting a named bool picks the pose of that name, whose offset is
 * measured from the place the image started at. The rect then glides there at the animator's speed
 * in real seconds.
 */
#include <gtest/gtest.h>

#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.build([&](World& w) {
            Object& o = w.create("button");
            image = &o.add<Image>();
            image->rect = {100, 200, 50, 50};
            animator = &o.add<Animator>();
            animator->speed = 100.0f;
            // Each pose name doubles as the flag that selects it. The zero offset of move_back
            // means the starting place, (100, 200).
            animator->poses = {{"move_out", {-200.0f, 0.0f}}, {"move_back", {0.0f, 0.0f}}};
        });
    }

    TestWorld t;
    Image* image = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StaysInPlaceUntilAFlagIsSetThenGlidesToItsPoseAndBack) {
    t.step(30);
    EXPECT_EQ(image->rect.position(), Vec2(100, 200));
    EXPECT_FALSE(animator->get_bool("move_out")) << "an unknown flag reads as false";

    animator->set_bool("move_out", true);
    t.step_seconds(1.0f);
    EXPECT_NEAR(image->rect.x, 0.0f, 2.0f) << "half way at 100 units a second";
    // The target is 100 - 200 = -100, reached after 2.0 seconds, so the last 0.1 second shows that
    // the glide stops there.
    t.step_seconds(1.1f);
    EXPECT_FLOAT_EQ(image->rect.x, -100.0f);
    EXPECT_FLOAT_EQ(image->rect.y, 200.0f);

    animator->set_bool("move_out", false);
    animator->set_bool("move_back", true);
    t.step_seconds(2.1f);
    EXPECT_EQ(image->rect.position(), Vec2(100, 200));
}

TEST_F(AnimatorTest, GlidesInRealTimeWhilePausedAndHoldsStillWhenDisabled) {
    t.set_time_scale(0.0f);
    animator->set_bool("move_out", true);
    t.step_seconds(0.5f);
    EXPECT_NEAR(image->rect.x, 50.0f, 2.0f);

    animator->set_enabled(false);
    t.step_seconds(0.5f);
    EXPECT_NEAR(image->rect.x, 50.0f, 2.0f);
    animator->set_enabled(true);
    t.step_seconds(0.5f);
    EXPECT_NEAR(image->rect.x, 0.0f, 2.0f);
}

}  // namespace
}  // namespace bc
