/*
 * Keeps one chosen index among the options and opens or closes the list they are picked from. A
 * press notes the option under it, and the release compares that with the option it ends on before
 * choosing. Every change of the index is clamped to the options, and apply notifies only when the
 * index really differs.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>
#include <utility>

#include "platform/ui/ui.h"

namespace bc {

void Dropdown::set_options(std::vector<std::string> options) {
    options_ = std::move(options);
    // With the choice at 4, a new list of three options moves it to 2; an empty list resets it to
    // 0.
    value_ = constrained(value_);
}

std::string Dropdown::caption() const { return options_.empty() ? std::string() : options_[static_cast<std::size_t>(value_)]; }

void Dropdown::set_value(int index) { apply(index, true); }

void Dropdown::set_value_without_notify(int index) { apply(index, false); }

void Dropdown::show() {
    if (visible() && interactable) open_ = true;
}

Rect Dropdown::list_rect() const {
    const Rect r = world_rect();
    const float height = r.h * static_cast<float>(options_.size());
    const bool room_below = r.y + r.h + height <= Ui::design_height;
    const bool room_above = r.y - height >= 0.0f;
    // Each option is as tall as the dropdown, so five options at height 40 need 200. If the list
    // fits neither below nor above, it still goes below.
    const float top = room_below || !room_above ? r.y + r.h : r.y - height;
    return {r.x, top, r.w, height};
}

Rect Dropdown::item_rect(int index) const {
    const Rect list = list_rect();
    const float h = world_rect().h;
    return {list.x, list.y + h * static_cast<float>(index), list.w, h};
}

int Dropdown::item_at(Vec2 p) const {
    if (!open_) return -1;
    for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
        if (item_rect(i).contains(p)) return i;
    }
    return -1;
}

void Dropdown::bind(Object& target, std::string handler) { bindings_.emplace_back(target, std::move(handler)); }

int Dropdown::constrained(int index) const {
    if (options_.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::apply(int index, bool notify) {
    const int v = constrained(index);
    if (v == value_) return;
    value_ = v;
    if (!notify) return;
    // The callback gets the index set by this call, even if a handler has changed the choice
    // since.
    if (send_bindings(bindings_, value_) && on_value_changed) {
        const std::function<void(int)> callback = on_value_changed;
        callback(v);
    }
}

void Dropdown::pointer_down(const PointerEvent& e) { pressed_item_ = item_at(e.position); }

void Dropdown::pointer_up(const PointerEvent& e) {
    if (!interactable) return;
    const int item = item_at(e.position);
    if (pressed_item_ >= 0) {
        // Sliding to another option or off the list before release chooses nothing and leaves the
        // list open.
        if (item != pressed_item_) return;
        // Closed before the choice is applied, so handlers see a closed list and may open it
        // again.
        hide();
        set_value(item);
    } else if (e.over && item < 0) {
        if (open_) {
            hide();
        } else {
            show();
        }
    }
}

}  // namespace bc
