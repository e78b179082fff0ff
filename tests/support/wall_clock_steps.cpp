/*
 * Steps a world against the steady clock, so that work outside the frame loop gets real time to
 * finish.
 */
#include "wall_clock_steps.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace bc::test {

WallClockRun step_in_wall_time(World& world, const std::function<bool()>& done, double max_seconds) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const auto seconds_since = [](clock::time_point from) {
        return std::chrono::duration<double>(clock::now() - from).count();
    };
    WallClockRun run;
    // `done` is tested before the time limit, so `held` is current on either exit, and a condition
    // already true steps no frame. The sleep stays out of longest_frame_ms.
    while (!(run.held = done()) && seconds_since(start) < max_seconds) {
        const auto frame_start = clock::now();
        world.step(1.0f / 60.0f);
        run.longest_frame_ms = std::max(run.longest_frame_ms, seconds_since(frame_start) * 1000.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.seconds = seconds_since(start);
    return run;
}

}  // namespace bc::test
