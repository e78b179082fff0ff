#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bc {

// The loading screen between scenes: a tip, running dots, the bar and the percentage while the
// next scene loads in the background, then "99%" for 30 frames and "100%" before it goes on.
// The screen is shown by whoever sends it "start_loading" (see show_and_load).
class loading_text : public Behaviour {
    BC_BEHAVIOUR(loading_text, Behaviour)

public:
    static constexpr int frames_at_99 = 30;
    // 0 until the first loading screen of the run has started.
    static inline int started = 0;

    Ref<Text> loading_string;
    std::vector<ObjectRef> objs;
    Ref<Text> percentage_loaded;
    Ref<Image> loading_bar;
    std::vector<ObjectRef> tips;

    // Shows the screen on `screen` and loads `scene` behind it.
    static void show_and_load(World& world, const ObjectRef& screen, const std::string& scene);
    // The same for the scene running now.
    static void show_and_reload(World& world, const ObjectRef& screen);

    void start_loading(std::string scene);
    void start_loading_loaded();
    void onlick_next_pressed();

    void start() override;
    void on_enable() override;
    void update() override;

private:
    Task load(std::string scene);
    void show_progress(float progress);

    int changer = 0;
    int looper = 0;
    int counter = 0;
    bool loaded = false;
    bool next_pressed = false;
    std::shared_ptr<AsyncLoad> loading_;
};
BC_MESSAGES(loading_text, BC_HANDLER(loading_text, start_loading), BC_HANDLER(loading_text, start_loading_loaded),
            BC_HANDLER(loading_text, onlick_next_pressed))

}  // namespace bc
