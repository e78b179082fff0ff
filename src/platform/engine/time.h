#pragma once

namespace bc {

// The clocks of one world. Game time is real time scaled by `scale`; scale 0 freezes it.
struct Time {
    float delta = 0.0f;           // this frame in game time (fixed_delta inside fixed steps)
    double now = 0.0;             // game clock
    float unscaled_delta = 0.0f;  // this frame in real time
    double real_now = 0.0;        // real clock
    float fixed_delta = 0.02f;
    float scale = 1.0f;
    long frame = 0;
    bool in_fixed_step = false;
};

}  // namespace bc
