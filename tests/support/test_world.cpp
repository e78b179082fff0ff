/*
 * Drives a world from a test by feeding it input and stepping frames by hand. Touches and keys are
 * set between steps, so each press or release gets a frame of its own.
 */
#include "test_world.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace bc::test {

// Member order matters: the store needs the directory, and the world, destroyed first, holds a
// service that must outlive it.
TestWorld::TestWorld(std::uint64_t seed) : store_(SettingsStore::file_in(data_dir_.path())), world_(seed) {
    world_.set_service(&store_);
}

void TestWorld::build(std::function<void(World&)> builder, const std::string& scene, int build_index) {
    world_.scenes().add(scene, build_index, std::move(builder));
    world_.load_scene_now(scene);
}

void TestWorld::step(int frames, float frame_time) {
    for (int i = 0; i < frames; ++i) world_.step(frame_time);
}

void TestWorld::step_seconds(float seconds, float frame_time) {
    // The small slack keeps rounding in the summed clock from costing an extra frame: half a
    // second at 1/60 should take 30 frames, not 31.
    const double end = world_.time().real_now + seconds - 1e-6;
    while (world_.time().real_now < end) world_.step(frame_time);
}

bool TestWorld::step_until(const std::function<bool()>& done, int max_frames, float frame_time) {
    for (int i = 0; i < max_frames; ++i) {
        if (done()) return true;
        world_.step(frame_time);
    }
    // Checks once more after the last frame; with max_frames 0 this is the only check.
    return done();
}

void TestWorld::drag(Vec2 from, Vec2 to, int frames, float frame_time) {
    touch_down(0, from);
    step(1, frame_time);
    for (int i = 1; i <= frames; ++i) {
        // Counting from 1 makes the last move land on `to`: over 10 frames from 0 to 100 it visits
        // 10, 20, up to 100.
        touch_move(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        step(1, frame_time);
    }
    touch_up(0);
    step(1, frame_time);
}

bool TestWorld::press(Object& widget) { return ui().press(widget); }

bool TestWorld::press(std::string_view object_name) {
    Object* widget = world_.find(object_name);
    if (!widget) {
        ADD_FAILURE() << "no active object named " << object_name << " to press";
        return false;
    }
    return press(*widget);
}

Object& TestWorld::named(std::string_view name) {
    for (const auto& o : world_.objects()) {
        if (o->name() == name) return *o;
    }
    throw std::runtime_error("no object named " + std::string(name));
}

void TestWorld::tap(Vec2 screen_px) {
    touch_down(0, screen_px);
    step();
    touch_up(0);
    step();
}

void TestWorld::press_key(std::string_view key) {
    input().key_down(std::string(key));
    step();
    input().key_up(std::string(key));
    step();
}

void TestWorld::press_gui(std::string_view label) { ui().gui().press(label); }

}  // namespace bc::test
