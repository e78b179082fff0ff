#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/message_binding.h"
#include "platform/ui/widget.h"

namespace bc {

// A view onto content larger than itself. The widgets inside are laid out on the content,
// moved as it scrolls, and seen and tapped only within the view. A drag on the view, or one
// that starts on a button inside it, scrolls the content with the finger.
class ScrollView : public Widget {
    BC_BEHAVIOUR(ScrollView, Widget)

public:
    ScrollView();

    Vec2 content_size{0.0f};
    bool horizontal = true;
    bool vertical = true;
    std::function<void(Vec2)> on_value_changed;

    // x: 0 shows the content's left edge, 1 its right edge; y: 1 shows its top, 0 its bottom.
    Vec2 normalized_position() const { return position_; }
    // Kept within 0..1 on each axis.
    void set_normalized_position(Vec2 position);
    // How far the content sits from its place at the view's top-left corner, in design space.
    Vec2 content_offset() const;
    // Moves the content by a movement in design space, as a finger would.
    void scroll_by(Vec2 movement);

    // Handlers sent when a drag of the content begins and when it ends.
    void bind_drag_begin(Object& target, std::string handler);
    void bind_drag_end(Object& target, std::string handler);

    void on_disable() override { dragging_ = false; }

protected:
    bool accepts_pointer() const override { return true; }
    bool drags() const override { return true; }
    void pointer_down(const PointerEvent& e) override;
    void pointer_move(const PointerEvent& e) override;
    void pointer_up(const PointerEvent& e) override;
    void pointer_cancel() override;
    Vec2 child_offset() const override { return content_offset(); }
    bool clips_children() const override { return true; }

private:
    // How much larger than the view the content is, on each axis.
    Vec2 overflow() const;
    void end_drag();

    Vec2 position_{0.0f, 1.0f};
    bool dragging_ = false;
    std::vector<MessageBinding> drag_begin_bindings_;
    std::vector<MessageBinding> drag_end_bindings_;
};
BC_MESSAGES(ScrollView)

}  // namespace bc
