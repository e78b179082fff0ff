/*
 * Turns a touch into a click when it is pressed and released over the button. The pointer methods
 * track the touch in held_ and over_, from which the tint follows, and pointer_up hands over to
 * click, which runs the bindings before on_click.
 */
#include "platform/ui/button.h"

#include <utility>

namespace bc {

void Button::bind(Object& target, std::string handler, Value arg) {
    bindings_.emplace_back(target, std::move(handler), std::move(arg));
}

bool Button::click() {
    if (!visible() || !interactable) return false;
    // on_click may replace itself or remove the button, so it runs from a copy.
    if (send_bindings(bindings_, {}) && on_click) {
        const std::function<void()> callback = on_click;
        callback();
    }
    return true;
}

Colour Button::state_tint() const {
    if (!interactable) return disabled_tint;
    return pressed() ? pressed_tint : Colour(1.0f);
}

// Disabling the button in mid-press drops the touch, so its later release does not click.
void Button::on_disable() { pointer_cancel(); }

void Button::pointer_down(const PointerEvent&) {
    if (!interactable) return;
    held_ = true;
    over_ = true;
}

// Leaving the button keeps held_, so sliding back shows it pressed again.
void Button::pointer_move(const PointerEvent& e) { over_ = e.over; }

void Button::pointer_up(const PointerEvent& e) {
    const bool was_held = held_;
    // Clears the state before clicking, so handlers find the button already released; was_held
    // keeps what the test below needs.
    pointer_cancel();
    if (was_held && e.over) click();
}

void Button::pointer_cancel() {
    held_ = false;
    over_ = false;
}

}  // namespace bc
