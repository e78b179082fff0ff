#pragma once

#include <string>

namespace bc {

// How the windowed game runs: the window, and what the run does besides playing.
struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // Waits for the display's vertical blank and keeps to its rate (60 frames a second when
    // it does not say) even where the wait is not to be had; false lifts both (--no-vsync).
    bool vsync = true;
    long frames = -1;        // -1: until the window is closed
    std::string screenshot;  // a PNG of the last frame; needs a frame limit
    bool stats = false;      // print the frame count and frame times of each scene at exit
    // The share of the window's resolution the 3D view is drawn at, from 0.5 to 1; 0 lets the
    // game pick it from how long frames take, or keeps it at 1 with a fixed step (--render-scale).
    float render_scale = 0.0f;
    // Above 0 every frame steps the game this many seconds, whatever the clock says, so a
    // recording or a screenshot test sees the same frames on any machine (--frame-time).
    float fixed_step = 0.0f;
};

}  // namespace bc
