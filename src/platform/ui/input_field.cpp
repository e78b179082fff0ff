/*
 * Edits one line of UTF-8 text from the characters the input system reports each frame. A press
 * released over the field begins editing, update then feeds typed text through type, and Enter,
 * Escape, disabling or another field's begin_edit stops it. Text from set_text and from typing
 * takes the same path through append_text and append, so both obey the same checks. The editing
 * flag gates update, end_edit and the caret, and is cleared before any handler runs.
 */
#include "platform/ui/input_field.h"

#include <cmath>
#include <utility>

#include "platform/engine/world.h"
#include "platform/input/input.h"

namespace bc {

namespace {

unsigned byte_at(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

bool continuation(unsigned byte) { return (byte & 0xC0u) == 0x80u; }

// The length in bytes of the well-formed UTF-8 character at the front of `s`, or 0 when the
// front is not one (a stray byte, a cut-off or overlong sequence, a surrogate).
std::size_t character_length(std::string_view s) {
    if (s.empty()) return 0;
    const unsigned lead = byte_at(s, 0);
    // C0 and C1 could only start overlong forms and F5 upwards would pass U+10FFFF, so they get
    // length 0, as do bare continuation bytes 80 to BF.
    const std::size_t n = lead < 0x80u ? 1 : lead >= 0xC2u && lead < 0xE0u ? 2 : lead >= 0xE0u && lead < 0xF0u ? 3
                                             : lead >= 0xF0u && lead < 0xF5u ? 4 : 0;
    if (n == 0 || n > s.size()) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (!continuation(byte_at(s, i))) return 0;
    }
    const unsigned second = n > 1 ? byte_at(s, 1) : 0;
    // After E0 a second byte below A0 is overlong; after ED one from A0 up is a surrogate, as ED
    // A0 80 would be U+D800.
    if (n == 3 && ((lead == 0xE0u && second < 0xA0u) || (lead == 0xEDu && second >= 0xA0u))) return 0;
    // The same for four bytes: F0 with less than 90 is overlong, and F4 with 90 or more lies
    // beyond U+10FFFF.
    if (n == 4 && ((lead == 0xF0u && second < 0x90u) || (lead == 0xF4u && second >= 0x90u))) return 0;
    return n;
}

// Control characters (C0, DEL and C1) have no place in a one-line field.
bool printable(std::string_view character) {
    const unsigned lead = byte_at(character, 0);
    if (character.size() == 1) return lead >= 0x20u && lead != 0x7Fu;
    // C1 controls, U+0080 to U+009F, are encoded as C2 80 to C2 9F.
    return !(lead == 0xC2u && byte_at(character, 1) < 0xA0u);
}

std::size_t character_count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each character has exactly one byte that is not a continuation, so counting those counts
        // characters.
        if (!continuation(byte_at(text, i))) ++count;
    }
    return count;
}

}  // namespace

void InputField::set_text(std::string_view text) {
    text_.clear();
    append_text(text);
}

void InputField::append_text(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = character_length(text.substr(i));
        if (n > 0) append(text.substr(i, n));
        // A bad byte moves the scan on by one, so reading resumes at the next possible lead: 41 FF
        // 42 stores "AB".
        i += n > 0 ? n : 1;
    }
}

void InputField::append(std::string_view character) {
    if (!printable(character)) return;
    // The limit counts characters, not bytes, and is tested before adding: with a limit of 16, the
    // 16th fits and the 17th is dropped.
    if (static_cast<int>(character_count(text_)) >= character_limit) return;
    text_ += character;
}

void InputField::erase_last() {
    std::size_t end = text_.size();
    while (end > 0 && continuation(byte_at(text_, end - 1))) --end;
    // The loop stops just after the lead byte, and one less drops the lead too: for 61 C3 A9, end
    // goes from 3 to 2 and the size becomes 1.
    text_.resize(end > 0 ? end - 1 : 0);
}

void InputField::begin_edit() {
    if (editing_ || !visible() || !interactable) return;
    // Ending another field's editing runs its handlers, which may hide or remove this one.
    const Ref<Widget> self = ref<Widget>();
    end_editing_except(world(), this);
    // The reference is tested first, since no member may be touched once the field is gone.
    if (!self || !visible()) return;
    editing_ = true;
    text_before_edit_ = text_;
    edit_start_ = world().time().real_now;
    world().system<Input>().start_text_input();
}

void InputField::stop_editing() {
    editing_ = false;
    world().system<Input>().stop_text_input();
}

void InputField::end_edit() {
    if (!editing_) return;
    // Stopping first means a handler that calls end_edit again returns at the check above.
    stop_editing();
    // Handlers get a copy, so one that calls set_text does not change what the later ones receive.
    const std::string text = text_;
    if (send_bindings(bindings_, text) && on_end_edit) {
        // The copy keeps the function alive while it runs, even if it replaces on_end_edit.
        const auto callback = on_end_edit;
        callback(text);
    }
}

bool InputField::caret_shown() const {
    if (!editing_) return false;
    // One blink cycle lasts 1 second: the caret shows at 0.3 s, is hidden at 0.7 s and shows again
    // at 1.2 s.
    return std::fmod(world().time().real_now - edit_start_, 2.0 * caret_blink) < caret_blink;
}

void InputField::bind(Object& target, std::string handler) { bindings_.emplace_back(target, std::move(handler)); }

void InputField::end_editing_except(World& world, const Widget* keep) {
    for (InputField* field : world.find_all<InputField>()) {
        if (field != keep && field->is_editing()) field->end_edit();
    }
}

void InputField::update() {
    if (!editing_) return;
    const Input& input = world().system<Input>();
    if (input.key_pressed("Escape")) {
        text_ = text_before_edit_;
        // This skips end_edit, so no handler runs, and the return drops whatever was typed in the
        // same frame.
        stop_editing();
        return;
    }
    type(input.typed_text());
}

void InputField::type(std::string_view typed) {
    while (!typed.empty()) {
        const std::size_t mark = typed.find_first_of("\b\n\r");
        // Text before the mark goes in first, so a backspace takes the character typed just before
        // it: "ab\bc" adds "ac".
        append_text(typed.substr(0, mark));
        if (mark == std::string_view::npos) return;
        if (typed[mark] != '\b') {
            // What follows Enter in the same frame was typed after the editing ended.
            end_edit();
            return;
        }
        erase_last();
        typed.remove_prefix(mark + 1);
    }
}

void InputField::on_disable() {
    held_ = false;
    if (editing_) stop_editing();
}

void InputField::pointer_down(const PointerEvent&) { held_ = interactable; }

void InputField::pointer_up(const PointerEvent& e) {
    const bool was_held = std::exchange(held_, false);
    if (was_held && e.over) begin_edit();
}

}  // namespace bc
