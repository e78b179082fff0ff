#include "weapon/desktop_controls.h"

#include "ads/ad_policy.h"
#include "core/InGameGUI.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace bc {

void desktop_controls::update() {
    const Input& input = world().system<Input>();
    if (input.key_pressed(fire_key)) press(fire_button);
    if (input.key_pressed(zoom_key) || input.key_pressed(zoom_mouse_key)) press(zoom_button);
    watch_click();
    if (input.scroll_delta() != 0.0f) scroll_zoom(input.scroll_delta());
    if (input.key_pressed(pause_key) && !ad_policy::full_screen_ad_up(world())) ask_pause();
}

// A touch 0 that began on no widget and ended near where it began is a click of the left
// button in the 3D view: it fires. Anything longer is a drag that turned the view.
void desktop_controls::watch_click() {
    for (const Touch& touch : world().system<Input>().touches()) {
        if (touch.id != mouse_touch) continue;
        if (touch.phase == TouchPhase::Began) {
            click_started_ = world().system<Ui>().hit_test(touch.position) == nullptr;
            click_start_ = touch.position;
        } else if (touch.phase == TouchPhase::Ended) {
            if (click_started_ && glm::distance(touch.position, click_start_) <= click_slop) press(fire_button);
            click_started_ = false;
        } else if (touch.phase == TouchPhase::Canceled) {
            click_started_ = false;
        }
    }
}

// Through the Ui, so a hidden or disabled button ignores the key as it would a tap.
void desktop_controls::press(const Ref<Button>& button) {
    if (Button* b = button.get()) world().system<Ui>().press(b->object());
}

// Only a slider a finger could reach moves, and it tells its listeners as a drag would.
void desktop_controls::scroll_zoom(float notches) {
    Slider* slider = zoom_slider.get();
    if (!slider || !slider->visible() || !slider->interactable) return;
    slider->set_value(slider->value() + notches * zoom_per_notch);
}

// Escape pauses a running mission and resumes a paused one.
void desktop_controls::ask_pause() {
    Object* rules_object = world().find_with_tag("ingamegui");
    const InGameGUI* rules = rules_object ? rules_object->get<InGameGUI>() : nullptr;
    if (!rules) return;
    world().send_message(*rules_object, rules->Mode == 1 ? "resume_pressed"_msg : "paused_btn_pressed"_msg, {}, false);
}

}  // namespace bc
