/*
 * Checks how the world splits a frame into game time, real time and fixed steps, and how waits
 * follow the two clocks. Small behaviours count steps or note frame numbers while the world is
 * stepped with chosen frame times and scales, and the tests read the results afterwards. The scale
 * is set after the build and before the steps it should apply to. Game time per frame is the frame
 * time, capped at a third of a second, times the scale; real time is neither capped nor scaled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// Counts fixed steps and checks what the clock says inside them.
class FixedCounter : public Behaviour {
public:
    int steps = 0;
    // Stays -1 until the first update, so a count of zero steps can be told from no update at all.
    int steps_at_update = -1;
    // Once false it stays false, so a single wrong step among many is still seen at the end.
    bool delta_was_fixed = true;

    void fixed_update() override {
        ++steps;
        const Time& t = world().time();
        delta_was_fixed = delta_was_fixed && t.delta == t.fixed_delta && t.in_fixed_step;
    }
    void update() override {
        // Keeps the value of the first update only; later frames leave it alone.
        if (steps_at_update < 0) steps_at_update = steps;
    }
};

TEST(EngineTime, FixedStepsFollowWholeStepsOfGameTime) {
    struct Case {
        float frame_time;
        float scale;
        int frames;
        int steps;
    };
    // The steps are the game seconds divided by 0.02: 60 frames of 1/60 s make 1 s and 50 steps,
    // or 25 at half speed. Frames of 0.05 s hold 2.5 steps each, so the remainder has to carry
    // over for 20 of them to give 50. The stalled frame yields 1/3 s, or 16.67 steps, of which 16
    // are whole.
    const std::vector<Case> cases = {
        {1.0f / 60.0f, 1.0f, 60, 50},
        {1.0f / 60.0f, 0.5f, 60, 25},
        {1.0f / 60.0f, 0.0f, 60, 0},
        {1.0f / 60.0f, 2.0f, 60, 100},
        {0.05f, 1.0f, 20, 50},  // several steps in one frame
        {0.02f, 1.0f, 50, 50},
        {1.0f, 1.0f, 1, 16},  // a stalled frame feeds at most a third of a second
    };
    for (const Case& k : cases) {
        TestWorld tw;
        FixedCounter* counter = nullptr;
        tw.build([&](World& w) { counter = &w.create("Counter").add<FixedCounter>(); });
        tw.set_time_scale(k.scale);
        tw.step(k.frames, k.frame_time);
        EXPECT_EQ(counter->steps, k.steps) << "frame " << k.frame_time << " scale " << k.scale;
        EXPECT_TRUE(counter->delta_was_fixed);
    }
}

TEST(EngineTime, FixedStepsOfAFrameRunBeforeItsUpdate) {
    TestWorld tw;
    FixedCounter* counter = nullptr;
    tw.build([&](World& w) { counter = &w.create("Counter").add<FixedCounter>(); });
    tw.step(1, 0.05f);
    // A frame of 0.05 s holds two whole steps of 0.02 s, and both have to be counted by the time
    // update runs.
    EXPECT_EQ(counter->steps_at_update, 2);
}

TEST(EngineTime, ClocksSplitIntoGameAndRealTime) {
    struct Case {
        float scale;
        float frame_time;
    };
    // All frame times here are under the cap of a third of a second, so delta is simply the frame
    // time times the scale.
    for (const Case& k : {Case{1.0f, 1.0f / 60.0f}, Case{0.5f, 1.0f / 60.0f}, Case{0.0f, 0.1f}, Case{2.0f, 0.25f}}) {
        TestWorld tw;
        tw.build([](World&) {});
        tw.set_time_scale(k.scale);
        tw.step(4, k.frame_time);
        const Time& t = tw.world().time();
        EXPECT_FLOAT_EQ(t.delta, k.frame_time * k.scale) << k.scale;
        EXPECT_FLOAT_EQ(t.unscaled_delta, k.frame_time) << k.scale;
        EXPECT_NEAR(t.now, 4.0 * k.frame_time * k.scale, 1e-6) << k.scale;
        EXPECT_NEAR(t.real_now, 4.0 * k.frame_time, 1e-6) << k.scale;
        EXPECT_FLOAT_EQ(t.fixed_delta, 0.02f);
        EXPECT_EQ(t.frame, 4);
    }
}

TEST(EngineTime, ALongFrameAdvancesGameTimeByAtMostAThirdOfASecondAndTheFixedStepsAgree) {
    struct Case {
        float scale;
        float frame_time;
        int frames;
        double game_seconds;
    };
    // The cap applies before the scale: at half speed three frames of 2 s give 3 × 1/3 × 0.5 = 0.5
    // s, and at double speed two frames of 0.5 s give 2 × 1/3 × 2 = 4/3 s.
    const std::vector<Case> cases = {
        {1.0f, 1.0f, 1, 1.0 / 3.0},
        {1.0f, 1.0f, 5, 5.0 / 3.0},
        {0.5f, 2.0f, 3, 0.5},
        {2.0f, 0.5f, 2, 4.0 / 3.0},
        {1.0f, 0.25f, 4, 1.0},  // under the cap, nothing changes
    };
    for (const Case& k : cases) {
        TestWorld tw;
        FixedCounter* counter = nullptr;
        tw.build([&](World& w) { counter = &w.create("Counter").add<FixedCounter>(); });
        tw.set_time_scale(k.scale);
        tw.step(k.frames, k.frame_time);
        const Time& t = tw.world().time();
        EXPECT_NEAR(t.now, k.game_seconds, 1e-5)
            << "scale " << k.scale << ", " << k.frames << " frames of " << k.frame_time;
        EXPECT_NEAR(t.delta, k.game_seconds / k.frames, 1e-5) << k.scale;
        EXPECT_NEAR(t.real_now, k.frames * k.frame_time, 1e-5) << "real time is not capped";
        EXPECT_FLOAT_EQ(t.unscaled_delta, k.frame_time);
        // The small addition keeps a quotient that lands just under a whole number from losing a
        // step when it is cut to an int.
        EXPECT_EQ(counter->steps, static_cast<int>(k.game_seconds / t.fixed_delta + 1e-4)) << k.scale;
    }
}

// Marks the frame in which each of its waits ended.
class Waiter : public Behaviour {
public:
    // Both stay -1 while their wait is still running; real frame numbers here start at 0.
    long game_done = -1;
    long real_done = -1;

    // Starts both waits in the same frame with the same length, so any difference in their end
    // frames comes from the clocks.
    void start_waits(float seconds) {
        start_sequence(wait_game(seconds));
        start_sequence(wait_real(seconds));
    }

private:
    Task wait_game(float seconds) {
        co_await wait_seconds{seconds};
        game_done = world().time().frame;
    }
    Task wait_real(float seconds) {
        co_await wait_real_seconds{seconds};
        real_done = world().time().frame;
    }
};

TEST(EngineTime, GameTimeWaitsFreezeAtScaleZeroWhileRealTimeWaitsRun) {
    TestWorld tw;
    Waiter* waiter = nullptr;
    tw.build([&](World& w) { waiter = &w.create("Waiter").add<Waiter>(); });
    tw.set_time_scale(0.0f);
    waiter->start_waits(0.5f);

    // In 120 frames, 2 s of real time pass, so the real wait of 0.5 s ends in frame 30, while game
    // time stands still.
    tw.step(120);
    EXPECT_EQ(waiter->real_done, 30);
    EXPECT_EQ(waiter->game_done, -1);

    tw.set_time_scale(1.0f);
    tw.step(30);
    // The frozen frames count for nothing: the wait needs its full 30 frames after the scale
    // returns, so it ends in frame 120 + 30.
    EXPECT_EQ(waiter->game_done, 150);
}

TEST(EngineTime, WaitsEndInTheFrameTheirTimeIsReachedAtAnyFrameTime) {
    struct Case {
        float frame_time;
        long frame;
    };
    // Frame time times frame count is 1 s in each case. The world takes exactly that many steps,
    // so a wait ending one frame late through rounding would leave -1.
    const std::vector<Case> cases = {{1.0f / 60.0f, 60}, {1.0f / 30.0f, 30}, {0.02f, 50}, {0.05f, 20}, {0.1f, 10}};
    for (const Case& k : cases) {
        TestWorld tw;
        Waiter* waiter = nullptr;
        tw.build([&](World& w) { waiter = &w.create("Waiter").add<Waiter>(); });
        waiter->start_waits(1.0f);
        tw.step(static_cast<int>(k.frame), k.frame_time);
        EXPECT_EQ(waiter->game_done, k.frame) << "frame time " << k.frame_time;
        EXPECT_EQ(waiter->real_done, k.frame) << "frame time " << k.frame_time;
    }
}

}  // namespace
}  // namespace bc
