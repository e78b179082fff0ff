#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/message_binding.h"
#include "platform/ui/widget.h"

namespace bc {

// A one-line text field. A click or touch on it starts editing: it asks for text input, takes
// the text typed (Input::type_text), shows a blinking caret after its text, and Backspace takes
// the last character away (a whole character, however many bytes it has). The text holds at
// most `character_limit` characters, and only printable ones. Enter, or a touch anywhere
// else, ends the editing: each bound handler is sent the text as a string, then on_end_edit
// runs. Escape ends it with the text put back as it was and nothing sent. Hidden while
// editing, it stops editing and sends nothing: what was typed stays in text() for its owner.
// An empty field shows its placeholder.
class InputField : public Widget {
    BC_BEHAVIOUR(InputField, Widget)

public:
    static constexpr int default_character_limit = 16;
    // Real seconds the caret is shown, then hidden, while editing.
    static constexpr double caret_blink = 0.5;

    std::string placeholder;
    int character_limit = default_character_limit;
    int font_size = 30;
    Colour text_colour{0.1f, 0.1f, 0.1f, 1.0f};
    Colour placeholder_colour{0.45f, 0.45f, 0.48f, 1.0f};
    std::function<void(const std::string&)> on_end_edit;

    const std::string& text() const { return text_; }
    // Kept to the limit and to printable characters, as typing would keep it.
    void set_text(std::string_view text);

    bool is_editing() const { return editing_; }
    // Starts editing if the field is shown and interactable; any other field stops editing first.
    void begin_edit();
    // Ends editing and sends the text; nothing happens when it was not editing.
    void end_edit();
    // Whether the caret is drawn in this frame.
    bool caret_shown() const;

    void bind(Object& target, std::string handler);
    const std::vector<MessageBinding>& bindings() const { return bindings_; }

    // Ends the editing of every field in the world but `keep`, as a touch elsewhere does.
    static void end_editing_except(World& world, const Widget* keep);

    void update() override;
    void on_disable() override;

protected:
    bool accepts_pointer() const override { return true; }
    void pointer_down(const PointerEvent& e) override;
    void pointer_up(const PointerEvent& e) override;
    void pointer_cancel() override { held_ = false; }

private:
    void type(std::string_view typed);
    // Adds the well-formed characters of `text` one by one; stray bytes are skipped.
    void append_text(std::string_view text);
    // Adds one character if it is printable and the limit leaves room.
    void append(std::string_view character);
    void erase_last();
    void stop_editing();

    std::string text_;
    std::string text_before_edit_;
    std::vector<MessageBinding> bindings_;
    bool editing_ = false;
    bool held_ = false;
    double edit_start_ = 0.0;
};
BC_MESSAGES(InputField)

}  // namespace bc
