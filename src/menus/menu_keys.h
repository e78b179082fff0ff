#pragma once

#include <string>

#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace bc {

// The menu from the keyboard: Tab and the arrow keys move a focus frame between the buttons a
// finger could reach now, Enter presses the focused one, and Escape is sent to `back_target`
// as "escape_pressed". Shift+Tab, Up and Left go backwards. While a text field takes the
// keyboard, they are left to it.
class menu_keys : public Behaviour {
    BC_BEHAVIOUR(menu_keys, Behaviour)

public:
    ObjectRef back_target;
    // While this screen is shown (the loading screen) the keys do nothing.
    ObjectRef blocking_screen;
    // The frame drawn over the focused button.
    Ref<Image> focus_frame;

    // The focused button, or nullptr.
    Button* focused() const { return focused_.get(); }

    void update() override;

private:
    std::vector<Button*> reachable_buttons() const;
    void move_focus(int step);
    void show_frame();

    Ref<Button> focused_;
};
BC_MESSAGES(menu_keys)

}  // namespace bc
