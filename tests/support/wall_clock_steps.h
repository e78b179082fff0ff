#pragma once

#include <functional>

#include "platform/engine/world.h"

namespace bc::test {

// Frames stepped in real time, for code that waits on the network.
struct WallClockRun {
    bool held = false;           // `done` held before the time ran out
    double longest_frame_ms = 0;  // the longest single world step, in wall time
    double seconds = 0;           // wall time until `done` held or the time ran out
};

// Steps the world at its fixed frame time, pausing a little between frames, until `done()`
// holds or `max_seconds` of wall time have passed; measures each frame's wall time.
WallClockRun step_in_wall_time(World& world, const std::function<bool()>& done, double max_seconds);

}  // namespace bc::test
