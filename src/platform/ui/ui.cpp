/*
 * Maps touches from screen pixels into a fixed design space and routes them to widgets, dropdown
 * lists and Gui buttons. Once a frame begin_frame walks the touches: a new one picks its target in
 * touch_began, and the Pointer stored for it carries that choice through touch_moved and
 * touch_ended. Hit testing rebuilds the list of placed widgets from the object tree and searches
 * it from the topmost down. Handlers may hide or remove widgets or unload the scene, so a receiver
 * is held as a Ref between calls and the stored pointers are looked up again after a move.
 */
#include "platform/ui/ui.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/input/device.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/widget.h"

namespace bc {

namespace {

// A screen with no area (a minimised window) maps as a one-pixel one rather than dividing by zero.
Vec2 screen_extent(const Device& device) {
    return {static_cast<float>(std::max(1, device.screen_width)), static_cast<float>(std::max(1, device.screen_height))};
}

}  // namespace

// Input is made first so that it reads the frame's touches before the Ui runs.
Ui::Ui(World& world)
    : world_(world), device_(world.system<Device>()), input_(world.system<Input>()), gui_(world.log()) {}

// The smaller ratio wins, so the whole design space fits: a 1600x800 screen gives min(1.25, 1.0) =
// 1.
float Ui::scale() const {
    const Vec2 screen = screen_extent(device_);
    return std::min(screen.x / design_width, screen.y / design_height);
}

// Half of what the scaled design space leaves over: on that 1600x800 screen 160 pixels at the
// sides and 0 above and below.
Vec2 Ui::margin() const {
    const Vec2 screen = screen_extent(device_);
    return (screen - Vec2(design_width, design_height) * scale()) / 2.0f;
}

// Takes off the margin, undoes the scale and flips y. On a 1600x800 screen the pixel (160, 800)
// becomes (0, 0), the top-left corner.
Vec2 Ui::to_design(Vec2 px) const {
    const float s = scale();
    const Vec2 m = margin();
    return {(px.x - m.x) / s, design_height - (px.y - m.y) / s};
}

// The exact inverse of to_design; a change to one has to be mirrored in the other.
Vec2 Ui::to_screen(Vec2 d) const {
    const float s = scale();
    const Vec2 m = margin();
    return {m.x + d.x * s, m.y + (design_height - d.y) * s};
}

// Walks depth first, parents before children, which gives the drawing order. An inactive object
// drops its whole subtree.
void Ui::place(const Object& object, const std::optional<Rect>& clip, std::vector<PlacedWidget>& out) {
    if (!object.active_in_hierarchy()) return;
    std::optional<Rect> inner_clip = clip;
    for (Widget* w : object.get_all<Widget>()) {
        const Rect r = w->world_rect();
        if (w->visible()) out.push_back({w, r, clip});
        // Only descendants get the narrowed clip; the clipping widget itself keeps the one it came
        // with. Nested clips intersect, so a child shows only where all of them overlap.
        if (w->clips_children()) inner_clip = inner_clip ? inner_clip->intersection(r) : r;
    }
    for (const Object* child : object.transform().children()) place(*child, inner_clip, out);
}

std::vector<PlacedWidget> Ui::layout() const {
    std::vector<PlacedWidget> out;
    for (const auto& o : world_.objects()) {
        // Only roots start a walk, because place reaches the children itself; without this test
        // they would be listed more than once.
        if (!o->transform().parent()) place(*o, std::nullopt, out);
    }
    return out;
}

Widget* Ui::hit_test(Vec2 screen_px) const { return hit_test_design(to_design(screen_px)); }

Widget* Ui::hit_test_design(Vec2 p) const {
    const std::vector<PlacedWidget> placed = layout();
    // Open lists get a pass of their own, since a list lies outside the normal drawing order and
    // ignores clips and raycast_target.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        auto* dropdown = dynamic_cast<Dropdown*>(it->widget);
        if (dropdown && dropdown->is_open() && dropdown->list_rect().contains(p)) return dropdown;
    }
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        if (!it->widget->raycast_target || !it->rect.contains(p)) continue;
        if (it->clip && !it->clip->contains(p)) continue;
        return it->widget;
    }
    return nullptr;
}

bool Ui::contains(const Widget& widget, Vec2 screen_px) const { return widget.world_rect().contains(to_design(screen_px)); }

// Climbs from the widget that was hit, so a tap on a label reaches the button holding it. Widgets
// merely lying underneath are not tried.
Widget* Ui::receiver_at(Vec2 p) const {
    Widget* hit = hit_test_design(p);
    if (!hit) return nullptr;
    for (Object* o = &hit->object(); o; o = o->transform().parent()) {
        for (Widget* w : o->get_all<Widget>()) {
            if (w->visible() && w->accepts_pointer()) return w;
        }
    }
    return nullptr;
}

bool Ui::press(Object& object) {
    Button* button = object.get<Button>();
    if (!button) {
        world_.log().write("Ui::press: " + object.name() + " has no button");
        return false;
    }
    return button->click();
}

void Ui::begin_frame(World&) {
    for (const Touch& t : input_.touches()) {
        if (t.phase == TouchPhase::Began) {
            touch_began(t);
            continue;
        }
        auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == t.id; });
        if (it == pointers_.end()) continue;  // began before the Ui existed or the scene changed
        // Widgets run game code, which may even change the scene, so the pointer is worked on
        // as a copy and put back only if it is still there.
        Pointer pointer = *it;
        const Vec2 p = to_design(t.position);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Erased before the handlers run, since they may change pointers_ and leave the
            // iterator dangling.
            pointers_.erase(it);
            touch_ended(pointer, p, t.phase == TouchPhase::Canceled);
            continue;
        }
        touch_moved(pointer, p);
        it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& q) { return q.id == t.id; });
        if (it != pointers_.end()) *it = pointer;
    }
    // Runs after the touches, so a finger lifted this frame no longer holds its button.
    hold_gui_buttons();
}

void Ui::touch_began(const Touch& t) {
    const Vec2 p = to_design(t.position);
    Pointer pointer;
    pointer.id = t.id;
    pointer.start = p;
    pointer.last = p;
    // The Gui draws over the widgets, so its buttons come first; its labels and boxes let taps through.
    pointer.gui_item = gui_.button_at(p);
    Widget* target = pointer.gui_item < 0 ? receiver_at(p) : nullptr;
    // A touch anywhere but on the field being edited ends its editing, and the touch goes on
    // to what it landed on. The field's handlers may have hidden or removed that.
    const Ref<Widget> touched = target ? target->ref<Widget>() : Ref<Widget>();
    InputField::end_editing_except(world_, target);
    target = touched.get();
    if (target && target->visible()) {
        // A tap beside an open dropdown only closes it.
        if (!close_dropdowns_except(target)) pointer.receiver = target->ref<Widget>();
    } else if (pointer.gui_item < 0) {
        close_dropdowns_except(nullptr);
    }
    // Stored before pointer_down, so a handler that unloads the scene clears this pointer too.
    pointers_.push_back(pointer);
    if (Widget* target = pointer.receiver.get()) target->pointer_down({p, Vec2(0.0f), true});
}

// Gives the receiver only while it is visible. One hidden in mid-touch is cancelled once and
// dropped, so it gets no later move or release.
Widget* Ui::live_receiver(Pointer& pointer) {
    Widget* w = pointer.receiver.get();
    if (w && !w->visible()) {
        w->pointer_cancel();
        pointer.receiver.reset();
        return nullptr;
    }
    return w;
}

void Ui::touch_moved(Pointer& pointer, Vec2 p) {
    // A resting finger sends no moves.
    if (p == pointer.last) return;
    Widget* w = live_receiver(pointer);
    // From a start at (100, 300), a move to (100, 308) stays with the button, while (100, 315) is
    // 15 units away and goes to a scroll view.
    if (w && !w->drags() && glm::distance(p, pointer.start) > drag_threshold) hand_drag_to_scroll_view(pointer, *w);
    const Vec2 delta = p - pointer.last;
    pointer.last = p;
    // Resolved again because the hand-over may have changed the receiver, and its handlers may
    // have hidden it.
    if (Widget* r = live_receiver(pointer)) r->pointer_move({p, delta, receiver_at(p) == r});
}

// Takes the nearest visible scroll view above the widget's object; with none, the widget keeps the
// pointer.
void Ui::hand_drag_to_scroll_view(Pointer& pointer, Widget& from) {
    for (Object* o = from.object().transform().parent(); o; o = o->transform().parent()) {
        ScrollView* scroll_view = o->get<ScrollView>();
        if (!scroll_view || !scroll_view->visible()) continue;
        Widget& view = *scroll_view;
        // The view takes the drag from where the touch began, so the content follows the finger.
        pointer.receiver = view.ref<Widget>();
        // Makes the next delta cover the whole way from the start, 15 units in the example of
        // touch_moved, not just the last step.
        pointer.last = pointer.start;
        from.pointer_cancel();
        view.pointer_down({pointer.start, Vec2(0.0f), true});
        return;
    }
}

void Ui::touch_ended(Pointer& pointer, Vec2 p, bool canceled) {
    if (canceled) {
        if (Widget* w = live_receiver(pointer)) w->pointer_cancel();
        return;
    }
    // Delivers the last stretch of movement first, which may still turn the touch into a scroll
    // and keep the button from being clicked.
    touch_moved(pointer, p);
    if (Widget* w = live_receiver(pointer)) w->pointer_up({p, Vec2(0.0f), receiver_at(p) == w});
    // A Gui button fires only when the finger lifts over the same item it went down on.
    if (pointer.gui_item >= 0 && gui_.button_at(p) == pointer.gui_item &&
        gui_.items()[static_cast<std::size_t>(pointer.gui_item)].kind == GuiKind::Button) {
        gui_.press(static_cast<std::size_t>(pointer.gui_item));
    }
}

bool Ui::close_dropdowns_except(const Widget* keep) {
    bool closed = false;
    for (Dropdown* d : world_.find_all<Dropdown>()) {
        if (d->is_open() && d != keep) {
            d->hide();
            closed = true;
        }
    }
    return closed;
}

void Ui::hold_gui_buttons() {
    std::vector<std::size_t> held;
    // Tested at the last position, so sliding off a button releases it and sliding back holds it
    // again.
    for (const Pointer& p : pointers_) {
        if (p.gui_item >= 0 && gui_.button_at(p.last) == p.gui_item) held.push_back(static_cast<std::size_t>(p.gui_item));
    }
    gui_.hold(held);
}

void Ui::begin_gui(World&) { gui_.begin_frame(); }

void Ui::end_gui(World&) { gui_.end_frame(); }

// Cancels every touch under way. A finger still down has no Pointer afterwards, so begin_frame
// ignores it until it touches anew.
void Ui::scene_unloaded(World&) {
    for (Pointer& p : pointers_) {
        if (Widget* w = p.receiver.get()) w->pointer_cancel();
    }
    pointers_.clear();
    gui_.forget_frame();
}

}  // namespace bc
