#pragma once

#include <string>
#include <string_view>

#include "platform/engine/world.h"
#include "platform/media/animation.h"
#include "platform/ui/text.h"

namespace bc {

// The score pop-up over the scene: each shot shows the points scored, "BullsEye" or
// "You have Missed", plays its clip and hides again when the clip is over.
class on_enable_anim : public Behaviour {
    BC_BEHAVIOUR(on_enable_anim, Behaviour)

public:
    // How long the pop-up stays when its clip is missing from the scene.
    static constexpr float fallback_show_seconds = 1.0f;

    Ref<Animation> anim;
    std::string anim_name = "fired_anim_1";
    Ref<Text> text_mesh;

    // Shows the text for a shot's score n: 0 is a miss, above 10 a bullseye.
    void set_text(int n);
    void hide_pop_up();

    void awake() override;
    void on_enable() override;
    void start() override;

private:
    // Plays the clip and hides the pop-up at its end; the latest show replaces any earlier
    // hide, so a pop-up is never cut short by a previous shot's timer.
    void show_clip(std::string_view clip);
    void find_text_mesh();
};
BC_MESSAGES(on_enable_anim, BC_HANDLER(on_enable_anim, set_text), BC_HANDLER(on_enable_anim, hide_pop_up))

}  // namespace bc
