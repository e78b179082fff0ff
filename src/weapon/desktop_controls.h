#pragma once

#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

namespace bc {

// Desktop keys as the presses a finger makes: Space presses the fire button, Z the zoom
// button, the mouse wheel moves the zoom slider and Escape asks the mission to pause. The
// mouse drag needs nothing here: the front end feeds it as touch 0.
class desktop_controls : public Behaviour {
    BC_BEHAVIOUR(desktop_controls, Behaviour)

public:
    static constexpr const char* fire_key = "Space";
    static constexpr const char* zoom_key = "Z";
    static constexpr const char* pause_key = "Escape";
    // Slider travel per wheel notch.
    static constexpr float zoom_per_notch = 0.1f;

    Ref<Button> fire_button;
    Ref<Button> zoom_button;
    Ref<Slider> zoom_slider;

    void update() override;

private:
    void press(const Ref<Button>& button);
    void scroll_zoom(float notches);
    void ask_pause();
};
BC_MESSAGES(desktop_controls)

}  // namespace bc
