#include "app/render_scale.h"

#include <gtest/gtest.h>

namespace bc {
namespace {

constexpr double budget = 1.0 / 60.0;

RenderScale::Rule rule() {
    RenderScale::Rule r;
    r.budget = budget;
    r.floor = 0.5f;
    r.step = 0.125f;
    r.window = 20;
    r.settle = 0;  // judged on its own below
    return r;
}

// Feeds one window of frames of the same busy time.
void run_window(RenderScale& scale, double busy) {
    for (std::size_t i = 0; i < rule().window; ++i) scale.add(busy);
}

TEST(RenderScaleTest, StartsSharpAndStaysSoWhileFramesKeepTheBudget) {
    RenderScale scale(rule());
    EXPECT_EQ(scale.scale(), 1.0f);
    for (int w = 0; w < 10; ++w) run_window(scale, budget * 0.9);
    EXPECT_EQ(scale.scale(), 1.0f);
}

TEST(RenderScaleTest, LongFramesStepItDownAsFarAsThePixelsCostAndNoFurtherThanTheFloor) {
    struct Case {
        double busy;  // of the budget, at full scale
        float expected;
    };
    // Room is 0.8 of the budget: 1.0 needs 0.894 -> 0.875; 1.2 needs 0.816 -> 0.75; 3 needs
    // 0.516 -> 0.5; 9 would need 0.298, below the floor.
    for (const Case& c : {Case{1.0, 0.875f}, Case{1.2, 0.75f}, Case{3.0, 0.5f}, Case{9.0, 0.5f}}) {
        RenderScale scale(rule());
        run_window(scale, budget * c.busy);
        EXPECT_EQ(scale.scale(), c.expected) << c.busy;
    }
    // Slightly over the budget at each scale, it still goes down a step at a time to the floor.
    RenderScale scale(rule());
    for (const float expected : {0.875f, 0.75f, 0.625f, 0.5f, 0.5f}) {
        run_window(scale, budget * 0.96);
        EXPECT_EQ(scale.scale(), expected);
    }
}

TEST(RenderScaleTest, AFewSlowFramesInAWindowAreNotEnough) {
    RenderScale scale(rule());
    // Four frames in twenty over the budget, however long, are short of the 80th percentile's
    // share: it stays. A fifth of them is enough.
    for (std::size_t i = 0; i < rule().window; ++i) scale.add(i % 5 == 2 ? budget * 3 : budget * 0.7);
    EXPECT_EQ(scale.scale(), 1.0f);
    for (std::size_t i = 0; i < rule().window; ++i) scale.add(i % 4 == 0 ? budget * 1.1 : budget * 0.7);
    EXPECT_EQ(scale.scale(), 0.75f);
}

TEST(RenderScaleTest, RecoversOnlyWithRoomForTheLargerPicture) {
    RenderScale scale(rule());
    for (int w = 0; w < 4; ++w) run_window(scale, budget * 2);
    ASSERT_EQ(scale.scale(), 0.5f);
    // At 0.5, 0.6 of the budget would be 0.6 * (0.625 / 0.5)^2 = 0.94 at the next step: no room.
    for (int w = 0; w < 5; ++w) run_window(scale, budget * 0.6);
    EXPECT_EQ(scale.scale(), 0.5f);
    // 0.4 would be 0.625 of the budget: room, and then at 0.625 it would be 0.9 at 0.75: stop.
    run_window(scale, budget * 0.4);
    EXPECT_EQ(scale.scale(), 0.625f);
    run_window(scale, budget * 0.4 * (0.625 / 0.5) * (0.625 / 0.5));
    EXPECT_EQ(scale.scale(), 0.625f);
    // Frames with plenty of room bring it back to full scale, step by step.
    for (int w = 0; w < 5; ++w) run_window(scale, budget * 0.2);
    EXPECT_EQ(scale.scale(), 1.0f);
}

TEST(RenderScaleTest, HoldsBetweenTheTwoThresholds) {
    // Between the step-down and the step-up tests it neither drops nor climbs: no swinging.
    RenderScale scale(rule());
    run_window(scale, budget * 1.0);
    ASSERT_EQ(scale.scale(), 0.875f);
    for (int w = 0; w < 10; ++w) run_window(scale, budget * 0.75);
    EXPECT_EQ(scale.scale(), 0.875f);
}

TEST(RenderScaleTest, ARestartDropsTheFramesOfTheSceneBefore) {
    RenderScale scale(rule());
    for (std::size_t i = 0; i + 1 < rule().window; ++i) scale.add(budget * 4);
    scale.restart();
    for (std::size_t i = 0; i < rule().window; ++i) scale.add(budget * 0.5);
    EXPECT_EQ(scale.scale(), 1.0f);
}

TEST(RenderScaleTest, FramesRightAfterAChangeOrASceneSwitchAreNotJudged) {
    RenderScale::Rule settling = rule();
    settling.settle = 4;
    RenderScale scale(settling);
    run_window(scale, budget * 1.0);
    ASSERT_EQ(scale.scale(), 0.875f);
    // The settling frames are slow (new buffers) but the window after them is fine.
    for (std::size_t i = 0; i < settling.settle; ++i) scale.add(budget * 10);
    run_window(scale, budget * 0.8);
    EXPECT_EQ(scale.scale(), 0.875f);
    // So are the first frames of a new scene.
    scale.restart();
    for (std::size_t i = 0; i < settling.settle; ++i) scale.add(budget * 10);
    run_window(scale, budget * 0.8);
    EXPECT_EQ(scale.scale(), 0.875f);
}

}  // namespace
}  // namespace bc
