#include "weapon/desktop_controls.h"

#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace bc {

void desktop_controls::update() {
    const Input& input = world().system<Input>();
    if (input.key_pressed(fire_key)) press(fire_button);
    if (input.key_pressed(zoom_key)) press(zoom_button);
    if (input.scroll_delta() != 0.0f) scroll_zoom(input.scroll_delta());
    if (input.key_pressed(pause_key)) ask_pause();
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

void desktop_controls::ask_pause() {
    if (Object* rules = world().find_with_tag("ingamegui")) world().send_message(*rules, "pause_pressed", {}, false);
}

}  // namespace bc
