/*
 * Keeps a number within a range and maps pointer positions onto it. Setters and drags all end in
 * apply, which constrains the value, stores it if it changed and then notifies unless asked not
 * to.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bc {

void Slider::set_range(float min_value, float max_value) {
    if (std::isnan(min_value) || std::isnan(max_value)) return;
    min_ = min_value;
    max_ = max_value;
    // The stored value is put through the new range, so a value of 0 becomes 2 and is reported
    // when the range turns into 2 to 5.
    apply(value_, true);
}

void Slider::set_whole_numbers(bool whole) {
    whole_numbers_ = whole;
    apply(value_, true);
}

void Slider::set_value(float value) { apply(value, true); }

void Slider::set_value_without_notify(float value) { apply(value, false); }

// Equal ends would divide by zero, so they give 0.
float Slider::normalized_value() const { return min_ == max_ ? 0.0f : (value_ - min_) / (max_ - min_); }

void Slider::set_normalized_value(float t) {
    if (std::isnan(t)) return;
    // Reversed ends work too: from 10 to 0, t of 0.25 gives 7.5, which whole numbers round to 8.
    apply(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f), true);
}

void Slider::bind(Object& target, std::string handler) { bindings_.emplace_back(target, std::move(handler)); }

float Slider::constrained(float value) const {
    // std::clamp needs its lower bound first, and the ends may be stored in either order.
    const float v = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    return whole_numbers_ ? std::round(v) : v;
}

void Slider::apply(float value, bool notify) {
    if (std::isnan(value)) return;
    const float v = constrained(value);
    // A drag that stays within one whole number therefore notifies once, not on every move.
    if (v == value_) return;
    value_ = v;
    if (!notify) return;
    if (send_bindings(bindings_, value_) && on_value_changed) {
        const std::function<void(float)> callback = on_value_changed;
        callback(v);
    }
}

void Slider::pointer_down(const PointerEvent& e) { follow(e.position); }

void Slider::pointer_move(const PointerEvent& e) { follow(e.position); }

void Slider::follow(Vec2 p) {
    if (!interactable) return;
    const Rect r = world_rect();
    const bool along_x = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const float length = along_x ? r.w : r.h;
    if (length <= 0.0f) return;
    // On a slider 200 wide starting at x 100, a press at 150 gives 0.25, or 0.75 from right to
    // left; points past the ends are clamped later.
    float t = along_x ? (p.x - r.x) / length : (p.y - r.y) / length;
    // Design space grows down, so a slider that rises has its minimum at the bottom.
    if (direction == Direction::RightToLeft || direction == Direction::BottomToTop) t = 1.0f - t;
    set_normalized_value(t);
}

}  // namespace bc
