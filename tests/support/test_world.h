#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/services/settings_store.h"
#include "platform/ui/ui.h"
#include "temp_dir.h"

namespace bc::test {

// A headless world for tests: a fixed seed, a fresh data directory, a scene built from a
// lambda, and frames stepped at a chosen frame time and time scale.
class TestWorld {
public:
    static constexpr float default_frame_time = 1.0f / 60.0f;

    explicit TestWorld(std::uint64_t seed = 1234);

    World& world() { return world_; }
    const std::filesystem::path& data_dir() const { return data_dir_.path(); }
    // The settings store in the fresh data directory, handed to the world as a service.
    SettingsStore& store() { return store_; }

    // Registers `builder` as a scene and loads it at once.
    void build(std::function<void(World&)> builder, const std::string& scene = "test", int build_index = 100);

    void step(int frames = 1, float frame_time = default_frame_time);
    // Steps whole frames until at least `seconds` of real time have passed.
    void step_seconds(float seconds, float frame_time = default_frame_time);
    // Steps until `done()` holds or `max_frames` have passed; returns whether it held.
    bool step_until(const std::function<bool()>& done, int max_frames = 10000, float frame_time = default_frame_time);
    void set_time_scale(float scale) { world_.time().scale = scale; }

    Input& input() { return world_.system<Input>(); }
    void touch_down(int id, Vec2 position) { input().touch_down(id, position); }
    void touch_move(int id, Vec2 position) { input().touch_move(id, position); }
    void touch_up(int id) { input().touch_up(id); }
    // A finger put down at `from`, moved to `to` over `frames` frames, and lifted.
    void drag(Vec2 from, Vec2 to, int frames = 10, float frame_time = default_frame_time);

    Ui& ui() { return world_.system<Ui>(); }
    // Clicks the button on the object (or on the first active object of that name) as a tap
    // would; returns whether it was clicked.
    bool press(Object& widget);
    bool press(std::string_view object_name);
    // A finger put down at the screen point in one frame and lifted in the next.
    void tap(Vec2 screen_px);
    // A key pressed in one frame and released in the next.
    void press_key(std::string_view key);
    // Makes the first immediate-mode button with that label in the next frame return true once.
    void press_gui(std::string_view label);

    // Any object of that name, shown or hidden; throws (failing the test) when there is none.
    Object& named(std::string_view name);

    const Log& log() { return world_.log(); }
    bool logged(std::string_view text) { return world_.log().contains(text); }

private:
    TempDir data_dir_;
    SettingsStore store_;
    World world_;
};

}  // namespace bc::test
