/*
 * Turns drags into a normalized position and that position into the offset its content is drawn
 * at. Pointer moves reach scroll_by only between a press on an interactable view and its release
 * or cancel, and every change of position goes through set_normalized_position, which clamps and
 * reports it.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bc {

ScrollView::ScrollView() {
    // The view itself is usually invisible; its content draws.
    colour = Colour(1.0f, 1.0f, 1.0f, 0.0f);
}

void ScrollView::set_normalized_position(Vec2 position) {
    if (std::isnan(position.x) || std::isnan(position.y)) return;
    const Vec2 p = glm::clamp(position, Vec2(0.0f), Vec2(1.0f));
    // Dragging on against an end clamps to the same position, so it calls nothing.
    if (p == position_) return;
    position_ = p;
    if (on_value_changed) {
        const std::function<void(Vec2)> callback = on_value_changed;
        callback(p);
    }
}

Vec2 ScrollView::overflow() const { return glm::max(content_size - rect.size(), Vec2(0.0f)); }

Vec2 ScrollView::content_offset() const {
    const Vec2 extra = overflow();
    // With content 300 high in a view of 100 the overflow is 200: y at 1 gives offset 0, y at 0.25
    // gives -150.
    return {-position_.x * extra.x, -(1.0f - position_.y) * extra.y};
}

void ScrollView::scroll_by(Vec2 movement) {
    const Vec2 extra = overflow();
    Vec2 p = position_;
    // Content that follows a finger moving left shows more of its right side; one moving
    // down (design y grows down) shows more of its top.
    if (horizontal && extra.x > 0.0f) p.x -= movement.x / extra.x;
    // Dividing by the overflow keeps the content level with the finger: 50 down over an overflow
    // of 200 adds 0.25. The test above zero also prevents dividing by zero.
    if (vertical && extra.y > 0.0f) p.y += movement.y / extra.y;
    set_normalized_position(p);
}

void ScrollView::bind_drag_begin(Object& target, std::string handler) {
    drag_begin_bindings_.emplace_back(target, std::move(handler));
}

void ScrollView::bind_drag_end(Object& target, std::string handler) {
    drag_end_bindings_.emplace_back(target, std::move(handler));
}

void ScrollView::pointer_down(const PointerEvent&) {
    if (!interactable) return;
    dragging_ = true;
    send_bindings(drag_begin_bindings_, {});
}

void ScrollView::pointer_move(const PointerEvent& e) {
    if (dragging_) scroll_by(e.delta);
}

void ScrollView::pointer_up(const PointerEvent&) { end_drag(); }

void ScrollView::pointer_cancel() { end_drag(); }

void ScrollView::end_drag() {
    if (!dragging_) return;
    // Cleared before sending, so a handler that leads back here cannot send the end twice.
    dragging_ = false;
    send_bindings(drag_end_bindings_, {});
}

}  // namespace bc
