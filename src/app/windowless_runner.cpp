#include "app/windowed_runner.h"

namespace bc {

// Stands in for the windowed runner in builds made without the window (BC_WINDOW=OFF) and in
// the test programs, which never open one.
int run_windowed(World&, const WindowOptions&, std::ostream& err, const FrameHooks&) {
    err << "brindlecrest: this build has no window (BC_WINDOW is OFF); run it with --headless\n";
    return 2;
}

}  // namespace bc
