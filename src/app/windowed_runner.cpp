#include "app/windowed_runner.h"

#include <SDL.h>

#include <chrono>
#include <exception>
#include <thread>

#include "app/frame_pacer.h"
#include "app/frame_stats.h"
#include "app/render_scale.h"
#include "platform/engine/system.h"
#include "platform/engine/world.h"
#include "platform/front/imgui_draw.h"
#include "platform/front/openal_output.h"
#include "platform/front/renderer.h"
#include "platform/front/screenshot.h"
#include "platform/front/sdl_input.h"
#include "platform/front/window.h"
#include "platform/input/device.h"
#include "platform/input/input.h"
#include "platform/media/background_warmup.h"
#include "platform/media/media.h"
#include "platform/services/link_service.h"
#include "platform/ui/ui.h"

namespace bc {

namespace {

using Clock = std::chrono::steady_clock;

constexpr float first_step = 1.0f / 60.0f;
constexpr double unknown_display_rate = 60.0;

double seconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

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

// With a window the desktop opens links and its clipboard is the share sheet, for as long as
// the window (and SDL with it) is up.
class DesktopLinksHookup {
public:
    explicit DesktopLinksHookup(World& world) : links_(world.service<LinkService>()) {
        if (!links_) return;
        links_->launcher = &LinkService::spawn;
        links_->clipboard = [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; };
    }
    ~DesktopLinksHookup() {
        if (!links_) return;
        links_->launcher = nullptr;
        links_->clipboard = nullptr;
    }
    DesktopLinksHookup(const DesktopLinksHookup&) = delete;
    DesktopLinksHookup& operator=(const DesktopLinksHookup&) = delete;

private:
    LinkService* links_;
};

// The world's turn to draw: the 3D view and the widgets at the frame's drawing, the Gui once
// on_gui has run, so a frame shows the scene it ran before a scene switch replaces it.
class WindowDrawing : public System {
public:
    explicit WindowDrawing(World&) {}
    std::function<void()> draw_view;
    std::function<void()> draw_gui;

    void draw(World&) override {
        if (draw_view) draw_view();
    }
    void end_gui(World&) override {
        if (draw_gui) draw_gui();
    }
};

// Hooks the window's drawing into the world for the run, and out again before the window goes.
class DrawingHookup {
public:
    DrawingHookup(World& world, front::Window& window, front::Renderer& renderer, front::ImGuiDraw& interface,
                  const float& scale, bool& drew_view) {
        // The Ui ends its Gui frame before the window draws it, so it takes its turns first.
        world.system<Ui>();
        drawing_ = &world.system<WindowDrawing>();
        drawing_->draw_view = [&world, &window, &renderer, &interface, &scale, &drew_view] {
            interface.begin(world);
            const glm::ivec2 size = window.drawable_size();
            drew_view = renderer.draw(world, {size, interface.visible_area(), scale});
        };
        drawing_->draw_gui = [&world, &interface] { interface.finish(world); };
    }
    ~DrawingHookup() {
        drawing_->draw_view = nullptr;
        drawing_->draw_gui = nullptr;
    }
    DrawingHookup(const DrawingHookup&) = delete;
    DrawingHookup& operator=(const DrawingHookup&) = delete;

private:
    WindowDrawing* drawing_;
};

// False once the window asks to close.
bool poll_events(front::SdlInput& sdl_input, Input& input, const front::Window& window) {
    front::SdlInput::follow_text_input(input);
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

double display_rate(const front::Window& window) {
    const int rate = window.refresh_rate();
    return rate > 0 ? rate : unknown_display_rate;
}

// Makes what the scene will draw before its first frame: every mesh and picture, shown or not;
// then starts making what the scene queued for the scenes after it.
void prepare(World& world, front::Renderer& renderer, front::ImGuiDraw& interface) {
    renderer.prepare(world);
    interface.prepare(world);
    world.system<BackgroundWarmup>().start();
}

// Sleeps until shortly before the pacer lets the next frame start, and waits out the rest
// awake: a fraction of a millisecond, which a sleep could not promise to keep.
void wait_for_next_frame(FramePacer& pacer, Clock::time_point frame_start) {
    const Clock::time_point wake = pacer.wake_time(frame_start);
    if (wake > Clock::now()) {
        std::this_thread::sleep_until(wake);
        pacer.woke(wake, Clock::now());
    }
    const Clock::time_point due = pacer.due_time(frame_start);
    while (Clock::now() < due) std::this_thread::yield();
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
    const AudioHookup audio_hookup(media, audio);
    const double rate = display_rate(window);
    FramePacer pacer(options.vsync ? rate : 0.0);
    RenderScale::Rule rule;
    rule.budget = 1.0 / rate;
    RenderScale adaptive(rule);
    // A run at a fixed step records the same frames on any machine, so its scale is fixed too.
    const bool adapts = options.render_scale <= 0.0f && options.fixed_step <= 0.0f;
    float scale = options.render_scale > 0.0f ? options.render_scale : 1.0f;
    bool drew_view = false;
    const DrawingHookup drawing_hookup(world, window, renderer, interface, scale, drew_view);
    const DesktopLinksHookup links_hookup(world);
    tell_device(device, window);
    if (hooks.start) hooks.start();
    prepare(world, renderer, interface);

    FrameStats stats;
    int status = 0;
    float step = first_step;
    bool shot = false;
    Clock::time_point frame_start = Clock::now();
    for (long frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
        if (!poll_events(sdl_input, input, window)) break;
        tell_device(device, window);
        if (hooks.before_step) hooks.before_step();
        // The frame draws the scene it starts in; a switch comes at its end.
        const std::string scene = world.scene_name();
        const float drawn_scale = scale;
        drew_view = false;
        world.step(options.fixed_step > 0.0f ? options.fixed_step : step);
        // A new scene's meshes and pictures are made in the frame that switched to it, which
        // counts as the scene it showed, so the new scene's frames start at their own pace.
        if (world.scene_name() != scene) prepare(world, renderer, interface);
        if (hooks.after_step) hooks.after_step();
        audio.update(media);
        if (frame == options.frames && !options.screenshot.empty()) {
            shot = true;
            if (!save_frame(options.screenshot, window, err)) status = 1;
        }
        if (hooks.capture) {
            const std::string file = hooks.capture();
            if (!file.empty() && !save_frame(file, window, err)) status = 1;
        }
        window.swap();
        const double busy = seconds_between(frame_start, Clock::now());
        // Only frames with a 3D view tell what the view costs; a scene's loading frames do not.
        if (adapts) {
            if (world.scene_name() != scene) {
                adaptive.restart();
            } else if (drew_view) {
                adaptive.add(busy);
            }
            scale = adaptive.scale();
        }
        wait_for_next_frame(pacer, frame_start);
        const Clock::time_point next_start = Clock::now();
        const double seconds = seconds_between(frame_start, next_start);
        stats.add(scene, seconds, busy, drew_view ? drawn_scale : 1.0f, drew_view ? renderer.triangles() : 0);
        step = static_cast<float>(seconds);
        frame_start = next_start;
        if (hooks.finished && hooks.finished()) break;
    }
    if (!options.screenshot.empty() && !shot) {
        err << "brindlecrest: no screenshot: the run ended after " << stats.count() << " of " << options.frames
            << " frames\n";
        status = 1;
    }
    if (options.stats) stats.report(err, "brindlecrest: ");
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
