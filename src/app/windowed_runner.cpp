#include "app/windowed_runner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <exception>

#include "app/frame_stats.h"
#include "platform/engine/world.h"
#include "platform/front/imgui_draw.h"
#include "platform/front/openal_output.h"
#include "platform/front/renderer.h"
#include "platform/front/screenshot.h"
#include "platform/front/sdl_input.h"
#include "platform/front/window.h"
#include "platform/input/device.h"
#include "platform/input/input.h"
#include "platform/media/media.h"

namespace bc {

namespace {

using Clock = std::chrono::steady_clock;

constexpr float max_step = 0.1f;
constexpr float first_step = 1.0f / 60.0f;

// Sources tell the output of their voices until they are destroyed, which may be after this
// run, so the world lets go of the device before the device goes.
class AudioHookup {
public:
    AudioHookup(Media& media, AudioOutput& output) : media_(media) { media_.set_audio_output(&output); }
    ~AudioHookup() { media_.set_audio_output(nullptr); }
    AudioHookup(const AudioHookup&) = delete;
    AudioHookup& operator=(const AudioHookup&) = delete;

private:
    Media& media_;
};

// False once the window asks to close.
bool poll_events(front::SdlInput& sdl_input, Input& input, const front::Window& window) {
    SDL_Event event;
    bool running = true;
    while (SDL_PollEvent(&event)) running = sdl_input.handle(event, input, window.size()) && running;
    return running;
}

void tell_device(Device& device, const front::Window& window) {
    const glm::ivec2 size = window.size();
    device.screen_width = size.x;
    device.screen_height = size.y;
}

// Saves the frame drawn so far as a PNG; false, with the reason told on `err`, when it cannot.
bool save_frame(const std::string& file, const front::Window& window, std::ostream& err) {
    std::string problem;
    if (front::save_screenshot(file, window.drawable_size(), problem)) return true;
    err << "brindlecrest: no screenshot: " << problem << '\n';
    return false;
}

int play(World& world, const WindowOptions& options, std::ostream& err, const FrameHooks& hooks) {
    front::Window window({options.width, options.height, options.fullscreen, options.vsync, "Brindlecrest"});
    front::Renderer renderer;
    front::ImGuiDraw interface(window, err);
    front::OpenAlOutput audio(err);
    front::SdlInput sdl_input;
    Media& media = world.system<Media>();
    Input& input = world.system<Input>();
    Device& device = world.system<Device>();
    const AudioHookup hookup(media, audio);
    tell_device(device, window);
    if (hooks.start) hooks.start();

    FrameStats stats;
    int status = 0;
    float step = first_step;
    bool shot = false;
    for (long frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
        const Clock::time_point frame_start = Clock::now();
        if (!poll_events(sdl_input, input, window)) break;
        tell_device(device, window);
        if (hooks.before_step) hooks.before_step();
        world.step(options.fixed_step > 0.0f ? options.fixed_step : std::min(step, max_step));
        if (hooks.after_step) hooks.after_step();
        audio.update(media);
        renderer.draw(world, window.drawable_size());
        interface.draw(world);
        if (frame == options.frames && !options.screenshot.empty()) {
            shot = true;
            if (!save_frame(options.screenshot, window, err)) status = 1;
        }
        if (hooks.capture) {
            const std::string file = hooks.capture();
            if (!file.empty() && !save_frame(file, window, err)) status = 1;
        }
        window.swap();
        const double seconds = std::chrono::duration<double>(Clock::now() - frame_start).count();
        stats.add(seconds);
        step = static_cast<float>(seconds);
        if (hooks.finished && hooks.finished()) break;
    }
    if (!options.screenshot.empty() && !shot) {
        err << "brindlecrest: no screenshot: the run ended after " << stats.count() << " of " << options.frames
            << " frames\n";
        status = 1;
    }
    if (options.stats) {
        err << "brindlecrest: ";
        stats.report(err);
    }
    return status;
}

}  // namespace

int run_windowed(World& world, const WindowOptions& options, std::ostream& err, const FrameHooks& hooks) {
    if (!options.screenshot.empty() && options.frames < 1) {
        err << "brindlecrest: --screenshot needs --frames N (N at least 1): the picture is of frame N\n";
        return 2;
    }
    try {
        return play(world, options, err, hooks);
    } catch (const std::exception& e) {
        err << "brindlecrest: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace bc
