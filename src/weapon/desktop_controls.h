#pragma once

#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

namespace bc {

// Desktop keys as the presses a finger makes: Space or a click of the left button presses the
// fire button, Z or the right button the zoom button, the mouse wheel moves the zoom slider and
// Escape pauses or resumes the mission. The mouse drag needs nothing here: the front end feeds
// it as touch 0, and a click is a touch 0 that ends where it began, away from every widget.
class desktop_controls : public Behaviour {
    BC_BEHAVIOUR(desktop_controls, Behaviour)

public:
    static constexpr const char* fire_key = "Space";
    static constexpr const char* zoom_key = "Z";
    static constexpr const char* zoom_mouse_key = "Mouse1";
    static constexpr int mouse_touch = 0;
    // Screen pixels a click may wander and still fire rather than count as a drag.
    static constexpr float click_slop = 6.0f;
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
    void watch_click();

    bool click_started_ = false;
    Vec2 click_start_{0.0f};
};
BC_MESSAGES(desktop_controls)

}  // namespace bc
