#pragma once

#include <string>

namespace bc {

// How the windowed game runs: the window, and what the run does besides playing.
struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    long frames = -1;        // -1: until the window is closed
    std::string screenshot;  // a PNG of the last frame; needs a frame limit
    bool stats = false;      // print the frame count and frame times at exit
    // Above 0 every frame steps the game this many seconds, whatever the clock says, so a
    // recording or a screenshot test sees the same frames on any machine (--frame-time).
    float fixed_step = 0.0f;
};

}  // namespace bc
