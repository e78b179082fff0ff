#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/message_binding.h"
#include "platform/ui/widget.h"

namespace bc {

// A widget that is clicked by a touch that begins and ends on it, or by Ui::press. A click
// sends every bound handler to its target, in the order bound, then calls on_click.
class Button : public Widget {
    BC_BEHAVIOUR(Button, Widget)

public:
    // Tints of the colour while held and while not interactable.
    Colour pressed_tint{0.78f, 0.78f, 0.78f, 1.0f};
    Colour disabled_tint{0.78f, 0.78f, 0.78f, 0.5f};
    // For engine parts that react to the button in code rather than through a message.
    std::function<void()> on_click;

    void bind(Object& target, std::string handler, Value arg = {});
    // Drops every bound handler, so a new one can take the press over.
    void unbind_all() { bindings_.clear(); }
    const std::vector<MessageBinding>& bindings() const { return bindings_; }

    // Clicks the button if it is shown and interactable; returns whether it did.
    bool click();
    // Held by a touch that is still over it.
    bool pressed() const { return held_ && over_; }
    // The tint of its state alone: disabled, held, or white when neither.
    Colour state_tint() const;
    // The colour to draw, with the tint of its state.
    Colour tint() const { return colour * state_tint(); }

    void on_disable() override;

protected:
    bool accepts_pointer() const override { return true; }
    void pointer_down(const PointerEvent& e) override;
    void pointer_move(const PointerEvent& e) override;
    void pointer_up(const PointerEvent& e) override;
    void pointer_cancel() override;

private:
    std::vector<MessageBinding> bindings_;
    bool held_ = false;
    bool over_ = false;
};
BC_MESSAGES(Button)

}  // namespace bc
