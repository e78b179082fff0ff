#pragma once

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/ui/colour.h"
#include "platform/ui/message_binding.h"
#include "platform/ui/rect.h"

namespace bc {

// A pointer as a widget sees it: position and movement in design space, and whether the
// widget that took the pointer is still the one a press would reach there.
struct PointerEvent {
    Vec2 position{0.0f};
    Vec2 delta{0.0f};
    bool over = true;
};

// Something on the screen. Its rect is in design space relative to the rect of the nearest
// ancestor object that has a widget, or to the design space itself. Objects later in the
// hierarchy draw over earlier ones, children over their parents.
class Widget : public Behaviour {
    BC_BEHAVIOUR(Widget, Behaviour)

public:
    Rect rect;
    Colour colour{1.0f};
    // Whether taps can land on it; a widget that is not one lets them through to what is under it.
    bool raycast_target = true;
    // Whether it reacts to the taps that land on it.
    bool interactable = true;
    // Where a widget outside any other widget is pinned when the window is wider or taller than
    // the design space: 0 holds it to the left (top) edge of the window, 1 to the right
    // (bottom) edge, 0.5 keeps it where the centred design space puts it. Widgets inside
    // another move with it.
    Vec2 anchor{0.5f, 0.5f};

    Rect world_rect() const;
    bool visible() const { return is_active_and_enabled(); }

    void awake() override;

protected:
    friend class Ui;

    // A widget that accepts the pointer takes presses that land on it or on widgets inside
    // it that do not accept them (a label on a button).
    virtual bool accepts_pointer() const { return false; }
    // A widget that drags keeps the pointer however far it moves; others hand a long drag
    // to the scroll view around them.
    virtual bool drags() const { return false; }
    virtual void pointer_down(const PointerEvent&) {}
    virtual void pointer_move(const PointerEvent&) {}
    virtual void pointer_up(const PointerEvent&) {}
    virtual void pointer_cancel() {}
    // How far the rects of the widgets inside are moved (a scroll view's content).
    virtual Vec2 child_offset() const { return Vec2(0.0f); }
    // Whether the widgets inside can only be seen and tapped within this widget's rect.
    virtual bool clips_children() const { return false; }

    // Sends each binding in turn while this widget lives; false once a handler removed it.
    bool send_bindings(const std::vector<MessageBinding>& bindings, const Value& value);

private:
    Object* parent_widget_object() const;
};
BC_MESSAGES(Widget)

}  // namespace bc
