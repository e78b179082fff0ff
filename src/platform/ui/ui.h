#pragma once

#include <optional>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/system.h"
#include "platform/ui/gui.h"
#include "platform/ui/rect.h"

namespace bc {

class Device;
class Dropdown;
class Input;
class Object;
class ScrollView;
class Widget;
class World;
struct Touch;

// A shown widget where it is drawn: its rect, and the rect it is clipped to (none when nothing
// around it clips), both in design space.
struct PlacedWidget {
    Widget* widget = nullptr;
    Rect rect;
    std::optional<Rect> clip;
};

// The interface of the game: widgets laid out in a 1280x800 design space (origin top-left,
// y down), scaled uniformly to fit the screen and centred on it, and the immediate-mode Gui
// drawn over them. Each frame it turns the touches into presses, drags and scrolls of the
// widgets and of the Gui's buttons.
class Ui : public System {
public:
    static constexpr float design_width = 1280.0f;
    static constexpr float design_height = 800.0f;
    // How far (design units) a touch on a button may move before a scroll view around the
    // button takes the drag over.
    static constexpr float drag_threshold = 10.0f;

    explicit Ui(World& world);

    // Screen pixels per design unit.
    float scale() const;
    // Design units between the design space and the window's left and top edges, on a window
    // of another shape than the design space.
    Vec2 spare_design_margin() const { return margin() / scale(); }
    // Screen points are pixels with the origin at the bottom-left and y up, as touches are.
    Vec2 to_design(Vec2 screen_px) const;
    Vec2 to_screen(Vec2 design_point) const;

    // Every shown widget in drawing order: later ones draw over earlier ones.
    std::vector<PlacedWidget> layout() const;
    // The topmost shown widget that takes taps at the screen point, or nullptr. An open
    // dropdown's list lies over everything.
    Widget* hit_test(Vec2 screen_px) const;
    // Whether the screen point lies within the widget's rect, whatever covers it.
    bool contains(const Widget& widget, Vec2 screen_px) const;

    // Clicks the button on the object as a tap would; false (and a log line when there is no
    // button) when it cannot be clicked.
    bool press(Object& object);

    Gui& gui() { return gui_; }

    void begin_frame(World&) override;
    void begin_gui(World&) override;
    void end_gui(World&) override;
    void scene_unloaded(World&) override;

private:
    struct Pointer {
        int id = 0;
        Ref<Widget> receiver;
        int gui_item = -1;
        Vec2 start{0.0f};
        Vec2 last{0.0f};
    };

    // Screen pixels between the design space and the screen's left and bottom edges.
    Vec2 margin() const;
    static void place(const Object& object, const std::optional<Rect>& clip, std::vector<PlacedWidget>& out);
    Widget* hit_test_design(Vec2 p) const;
    // The widget a press at the design point goes to: the one hit or the nearest one around
    // it that accepts the pointer.
    Widget* receiver_at(Vec2 p) const;
    Widget* live_receiver(Pointer& pointer);
    void touch_began(const Touch& touch);
    void touch_moved(Pointer& pointer, Vec2 p);
    void touch_ended(Pointer& pointer, Vec2 p, bool canceled);
    // Closes every open dropdown but `keep`; true if one was closed.
    bool close_dropdowns_except(const Widget* keep);
    void hand_drag_to_scroll_view(Pointer& pointer, Widget& from);
    void hold_gui_buttons();

    World& world_;
    Device& device_;
    Input& input_;
    Gui gui_;
    std::vector<Pointer> pointers_;
};

}  // namespace bc
