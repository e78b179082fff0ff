/*
 * Immediate-mode interface: the drawing calls made between begin_frame and end_frame record items,
 * and a button call returns whether it is pressed. Finished items become frame_, against which
 * button_at, hold and press by index resolve their indices. Presses therefore refer to the last
 * finished frame but are answered during the next one, by the first enabled button that matches.
 */
#include "platform/ui/gui.h"

#include <algorithm>
#include <utility>

#include "platform/engine/log.h"

namespace bc {

namespace {

bool is_button(GuiKind kind) { return kind == GuiKind::Button || kind == GuiKind::RepeatButton; }

}  // namespace

bool Gui::button(Rect rect, std::string_view label) { return record(GuiKind::Button, rect, label, nullptr); }

bool Gui::button(Rect rect, std::shared_ptr<Picture> picture) {
    return record(GuiKind::Button, rect, {}, std::move(picture));
}

bool Gui::repeat_button(Rect rect, std::string_view label) {
    return record(GuiKind::RepeatButton, rect, label, nullptr);
}

void Gui::label(Rect rect, std::string_view text) { record(GuiKind::Label, rect, text, nullptr); }

void Gui::box(Rect rect, std::string_view text) { record(GuiKind::Box, rect, text, nullptr); }

void Gui::texture(Rect rect, std::shared_ptr<Picture> picture) {
    record(GuiKind::Texture, rect, {}, std::move(picture));
}

// Without an index, the first enabled button drawn with this label takes the press.
void Gui::press(std::string_view label) { requested_.push_back({std::nullopt, std::string(label)}); }

void Gui::press(std::size_t index) {
    if (index >= frame_.size() || !is_button(frame_[index].kind)) {
        log_.write("GUI press: item " + std::to_string(index) + " of the last frame is not a button");
        return;
    }
    // Picture buttons have empty labels, so for them the index is what tells one from another.
    requested_.push_back({index, frame_[index].label});
}

// Searches from the last item back, so where buttons overlap the one drawn later wins.
int Gui::button_at(Vec2 p) const {
    for (std::size_t i = frame_.size(); i-- > 0;) {
        const GuiItem& item = frame_[i];
        if (is_button(item.kind) && item.enabled && item.rect.contains(p)) return static_cast<int>(i);
    }
    return -1;
}

bool Gui::matches(const Press& press, std::size_t index, const GuiItem& item) {
    // A press by place also checks the label, so a screen that changed since the tap is not
    // pressed in the wrong place.
    return press.label == item.label && (!press.index || *press.index == index);
}

// Replaces the whole held set, which then lasts across frames until the next call or forget_frame.
void Gui::hold(const std::vector<std::size_t>& indices) {
    held_.clear();
    for (std::size_t i : indices) {
        if (i < frame_.size()) held_.push_back({i, frame_[i].label});
    }
}

void Gui::begin_frame() {
    drawing_.clear();
    // Takes only the presses queued so far; one requested while this frame is being drawn waits
    // for the next.
    armed_ = std::move(requested_);
    requested_.clear();
    colour = Colour(1.0f);
    enabled = true;
}

void Gui::end_frame() {
    // Whatever is still armed matched no button in this frame, and it is dropped rather than
    // carried over.
    for (const Press& p : armed_) {
        log_.write("GUI press: no enabled button '" + p.label + "' was drawn");
    }
    armed_.clear();
    frame_ = std::move(drawing_);
    drawing_.clear();
}

void Gui::forget_frame() {
    frame_.clear();
    requested_.clear();
    held_.clear();
}

bool Gui::record(GuiKind kind, Rect rect, std::string_view label, std::shared_ptr<Picture> picture) {
    const std::size_t index = drawing_.size();
    // Captures colour and enabled as they stand at this call, so changing them affects only items
    // drawn afterwards.
    GuiItem item{kind, rect, std::string(label), std::move(picture), colour, enabled, false};
    bool pressed = false;
    if (is_button(kind) && enabled) {
        item.held = std::any_of(held_.begin(), held_.end(), [&](const Press& p) { return matches(p, index, item); });
        // take_press comes first so that a queued press is used up even when the button is also
        // held. A held repeat button returns true every frame, a plain one once for each press.
        pressed = take_press(index, item) || (kind == GuiKind::RepeatButton && item.held);
    }
    drawing_.push_back(std::move(item));
    return pressed;
}

bool Gui::take_press(std::size_t index, const GuiItem& item) {
    auto it = std::find_if(armed_.begin(), armed_.end(), [&](const Press& p) { return matches(p, index, item); });
    if (it == armed_.end()) return false;
    // Each press is spent on one button: with two "OK" buttons and one press by label, the first
    // returns true and the second false.
    armed_.erase(it);
    return true;
}

}  // namespace bc
