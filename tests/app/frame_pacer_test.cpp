#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace bc {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// A fake clock's reading, some way from zero.
Clock::time_point at(Clock::duration since) { return Clock::time_point(std::chrono::hours(1)) + since; }

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

TEST(FramePacerTest, WithoutACapNoFrameWaits) {
    for (const double rate : {0.0, -60.0}) {
        const FramePacer pacer(rate);
        EXPECT_FALSE(pacer.capped());
        EXPECT_EQ(pacer.wake_time(at(milliseconds(5))), at(milliseconds(5)));
    }
}

TEST(FramePacerTest, AFrameHandsOverOnePeriodAfterItStarted) {
    const FramePacer pacer(60.0);
    ASSERT_TRUE(pacer.capped());
    EXPECT_NEAR(ms(pacer.period()), 1000.0 / 60.0, 1e-6);
    EXPECT_NEAR(ms(pacer.wake_time(at(milliseconds(100))) - at(milliseconds(100))), 1000.0 / 60.0, 1e-6);
    // A frame that ran long hands over at once, and the next still gets its whole period: no
    // burst of short frames to catch up.
    const Clock::time_point long_frame = at(milliseconds(200));
    EXPECT_LT(pacer.wake_time(long_frame), long_frame + milliseconds(40));
    EXPECT_NEAR(ms(pacer.wake_time(long_frame + milliseconds(40)) - (long_frame + milliseconds(40))), 1000.0 / 60.0,
                1e-6);
}

// Plays `frames` frames of no work whose sleeps end `lateness(i)` late, each waiting awake
// for its due time after an early wake-up, as the window does; returns when the last ended.
template <class Lateness>
Clock::time_point play(FramePacer& pacer, Clock::time_point start, int frames, Lateness lateness) {
    for (int i = 0; i < frames; ++i) {
        const Clock::time_point asked = pacer.wake_time(start);
        const Clock::time_point woke = asked + lateness(i);
        pacer.woke(asked, woke);
        start = std::max(woke, pacer.due_time(start));
    }
    return start;
}

TEST(FramePacerTest, LearnsHowLateItWakesAndKeepsTheRate) {
    // A sleep that always ends 300 us late: the frames start that much late at first, then on
    // time, so they keep to the period on average.
    FramePacer pacer(60.0);
    const Clock::time_point first = at(Clock::duration::zero());
    constexpr int frames = 400;
    const Clock::time_point start = play(pacer, first, frames, [](int) { return microseconds(300); });
    EXPECT_NEAR(ms(start - first) / frames, 1000.0 / 60.0, 0.02);
    EXPECT_NEAR(ms(pacer.wake_time(start) - start), 1000.0 / 60.0 - 0.3, 0.01);
    EXPECT_EQ(pacer.due_time(start), start + pacer.period());
}

TEST(FramePacerTest, WakesEarlyEnoughForJitteryWakeUpsNotToRunPastThePeriod) {
    // Wake-ups 100 or 500 us late by turns: aimed at the usual lateness alone, every other
    // frame would run 200 us long.
    FramePacer pacer(60.0);
    const auto jitter = [](int i) { return microseconds(i % 2 == 0 ? 100 : 500); };
    constexpr int learning = 200;
    Clock::time_point start = play(pacer, at(Clock::duration::zero()), learning, jitter);
    for (int i = 0; i < 20; ++i) {
        const Clock::time_point next = play(pacer, start, 1, [&](int) { return jitter(learning + i); });
        EXPECT_EQ(next - start, pacer.period()) << "frame " << i;
        start = next;
    }
}

TEST(FramePacerTest, OneLongStallDoesNotTeachItToRunFast) {
    FramePacer pacer(60.0);
    const Clock::time_point asked = pacer.wake_time(at(Clock::duration::zero()));
    pacer.woke(asked, asked + milliseconds(500));
    const Clock::duration lead = pacer.period() - (pacer.wake_time(at(Clock::duration::zero())) - at(Clock::duration::zero()));
    EXPECT_GT(lead, Clock::duration::zero());
    EXPECT_LE(lead, FramePacer::max_lead);
    // An early wake-up (a clock that went back) counts as none.
    FramePacer early(60.0);
    const Clock::time_point asked_early = early.wake_time(at(Clock::duration::zero()));
    early.woke(asked_early, asked_early - milliseconds(5));
    EXPECT_EQ(early.wake_time(at(Clock::duration::zero())), at(Clock::duration::zero()) + early.period());
}

}  // namespace
}  // namespace bc
