#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/message_binding.h"
#include "platform/ui/picture.h"
#include "platform/ui/widget.h"

namespace bc {

// A choice among a list of options. A tap opens the list under it (over it when there is no
// room below); a tap on an option chooses it and closes the list, a tap anywhere else only
// closes it. Each change of the choice sends the bound handlers its index as an int, then
// calls on_value_changed.
class Dropdown : public Widget {
    BC_BEHAVIOUR(Dropdown, Widget)

public:
    std::function<void(int)> on_value_changed;
    // A picture shown before each option's text, by option index; options past its end have none.
    std::vector<std::shared_ptr<Picture>> option_images;

    const std::vector<std::string>& options() const { return options_; }
    // Keeps the choice within the new list without notifying.
    void set_options(std::vector<std::string> options);
    // The chosen option's text; empty when there are no options.
    std::string caption() const;

    int value() const { return value_; }
    // Kept within the options.
    void set_value(int index);
    void set_value_without_notify(int index);

    bool is_open() const { return open_; }
    void show();
    void hide() { open_ = false; }
    // The rect of option `index` in the open list, and the option at a design point (-1 for none).
    Rect item_rect(int index) const;
    int item_at(Vec2 design_point) const;
    // The whole open list.
    Rect list_rect() const;

    void bind(Object& target, std::string handler);
    const std::vector<MessageBinding>& bindings() const { return bindings_; }

    void on_disable() override { hide(); }

protected:
    bool accepts_pointer() const override { return true; }
    void pointer_down(const PointerEvent& e) override;
    void pointer_up(const PointerEvent& e) override;

private:
    int constrained(int index) const;
    void apply(int index, bool notify);

    std::vector<std::string> options_;
    int value_ = 0;
    bool open_ = false;
    // What the current press began on: an option's index, or -1 for the dropdown itself.
    int pressed_item_ = -1;
    std::vector<MessageBinding> bindings_;
};
BC_MESSAGES(Dropdown)

}  // namespace bc
