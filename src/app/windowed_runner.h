#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "app/window_options.h"

namespace bc {

class World;

// What the program does around the frames of a windowed run; each part is optional.
struct FrameHooks {
    // Once the window and the sound device are up: the place to load the first scene, so its
    // first sounds are heard and its first layout sees the real screen size.
    std::function<void()> start;
    std::function<void()> before_step;  // before each world step (scripts, the bot)
    std::function<void()> after_step;   // after each world step (reports)
    std::function<bool()> finished;     // true ends the run, as closing the window does
    // After the frame is drawn: a PNG file to save it as, or empty for none.
    std::function<std::string()> capture;
};

// Plays `world` in a window until the window is closed or the frame limit is reached: each
// frame polls the window's events into the input and steps the world by the real time of the
// frame before (or by the fixed step the options give). The world draws its frame in the
// window in its own frame order: the 3D view and the widgets at its drawing, the Gui after
// on_gui, both before a scene switch. The frame is then shown, and the run waits until the
// display's next frame is due unless vsync is off. With a screenshot file, frame N of
// --frames N is saved as a PNG before it is shown. The 3D view is drawn at the render scale
// the options fix, or at one picked from the frame times. Returns the exit code; problems go
// to `err`. A build without a window says so and returns 2.
int run_windowed(World& world, const WindowOptions& options, std::ostream& err, const FrameHooks& hooks = {});

}  // namespace bc
