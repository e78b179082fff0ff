#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/colour.h"
#include "platform/ui/picture.h"
#include "platform/ui/rect.h"

namespace bc {

class Log;

enum class GuiKind { Button, RepeatButton, Label, Box, Texture };

// One call of the immediate-mode interface, as the front end draws it.
struct GuiItem {
    GuiKind kind = GuiKind::Label;
    Rect rect;  // design space
    std::string label;
    std::shared_ptr<Picture> picture;
    Colour colour{1.0f};
    bool enabled = true;
    bool held = false;  // a button a touch is holding down
};

// The immediate-mode interface behaviours draw from on_gui: every call of a frame is
// recorded, in order, into a list the front end draws over the widgets. Rects are in the
// 1280x800 design space, so screens laid out for it fit every screen as the widgets do.
// A button returns true in the frame it is pressed: by a tap on it in the list of the frame
// before, or by press().
class Gui {
public:
    explicit Gui(Log& log) : log_(log) {}

    // Tint and whether buttons react; both start each frame white and on.
    Colour colour{1.0f};
    bool enabled = true;

    bool button(Rect rect, std::string_view label);
    bool button(Rect rect, std::shared_ptr<Picture> picture);
    // True in every frame a touch holds it down.
    bool repeat_button(Rect rect, std::string_view label);
    void label(Rect rect, std::string_view text);
    void box(Rect rect, std::string_view text);
    void texture(Rect rect, std::shared_ptr<Picture> picture);

    // The calls of the last finished frame, in call order.
    const std::vector<GuiItem>& items() const { return frame_; }

    // Makes the first enabled button with this label in the next frame return true, once.
    void press(std::string_view label);
    // The same for the button at this place in the last finished frame's list.
    void press(std::size_t index);
    // The topmost enabled button of the last finished frame at a design point, or -1.
    int button_at(Vec2 design_point) const;

private:
    friend class Ui;

    struct Press {
        std::optional<std::size_t> index;
        std::string label;
    };

    void begin_frame();
    void end_frame();
    // Buttons of the last finished frame that touches hold down now.
    void hold(const std::vector<std::size_t>& indices);
    void forget_frame();
    // Records the call and returns whether the button it draws is pressed in this frame.
    bool record(GuiKind kind, Rect rect, std::string_view label, std::shared_ptr<Picture> picture);
    bool take_press(std::size_t index, const GuiItem& item);
    static bool matches(const Press& press, std::size_t index, const GuiItem& item);

    Log& log_;
    std::vector<GuiItem> drawing_;
    std::vector<GuiItem> frame_;
    std::vector<Press> requested_;
    std::vector<Press> armed_;
    std::vector<Press> held_;
};

}  // namespace bc
