#include "core/loading_text.h"

#include <cmath>

namespace bc {

void loading_text::show_and_load(World& world, const ObjectRef& screen, const std::string& scene) {
    Object* o = screen.get();
    if (!o) {
        // A scene without a loading screen still changes, only without the screen.
        world.load_scene(scene);
        return;
    }
    o->set_active(true);
    world.send_message(*o, "start_loading"_msg, scene);
}

void loading_text::show_and_reload(World& world, const ObjectRef& screen) {
    show_and_load(world, screen, world.scene_name());
}

// The first screen of a run shows the first tip, later ones a tip at random.
void loading_text::start() {
    if (!tips.empty()) {
        const int shown = started == 0 ? 0 : world().random().range(0, static_cast<int>(tips.size()));
        for (std::size_t i = 0; i < tips.size(); ++i) set_shown(tips[i], static_cast<int>(i) == shown);
    }
    started = 1;
    counter = 0;
}

// A screen shown again waits for its own load before it may go on.
void loading_text::on_enable() {
    loaded = false;
    next_pressed = false;
    for (const ObjectRef& o : objs) set_shown(o, false);
}

void loading_text::update() {
    if (++looper % 8 != 0) return;
    ++changer;
    if (loaded) {
        // Goes on by itself at most 8 frames after loading finished.
        next_pressed = true;
        return;
    }
    static const char* const dots[] = {"...", ".", ".."};
    set_text(loading_string, dots[changer % 3]);
}

// A second request while one load runs is ignored: the first scene asked for is the one shown.
void loading_text::start_loading(std::string scene) {
    if (running_sequences() > 0) return;
    start_sequence(load(std::move(scene)));
}

void loading_text::start_loading_loaded() { start_loading(world().scene_name()); }

void loading_text::onlick_next_pressed() {
    if (loaded) next_pressed = true;
}

Task loading_text::load(std::string scene) {
    co_await next_frame();
    loading_ = world().load_scene_async(scene);
    loading_->allow_scene_activation = false;
    while (loading_->progress < 0.9f) {
        show_progress(loading_->progress);
        co_await next_frame();
    }
    // However fast the load was, the player sees it reach its end.
    if (Image* bar = loading_bar.get()) bar->set_fill_amount(0.9f);
    for (counter = 0; counter < frames_at_99; ++counter) {
        set_text(percentage_loaded, "99%");
        co_await next_frame();
    }
    set_text(percentage_loaded, "100%");
    if (Image* bar = loading_bar.get()) bar->set_fill_amount(1.0f);
    loaded = true;
    while (!next_pressed) co_await next_frame();
    loading_->allow_scene_activation = true;
}

void loading_text::show_progress(float progress) {
    if (Image* bar = loading_bar.get()) bar->set_fill_amount(progress);
    set_text(percentage_loaded, std::to_string(static_cast<int>(std::floor(progress / 0.9f * 100.0f))) + "%");
}

}  // namespace bc
