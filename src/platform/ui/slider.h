#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/message_binding.h"
#include "platform/ui/widget.h"

namespace bc {

// A value between two ends, set by pressing or dragging along the widget. Each change of the
// value sends the bound handlers the new value as a float, then calls on_value_changed.
class Slider : public Widget {
    BC_BEHAVIOUR(Slider, Widget)

public:
    // The end the minimum sits at, in design space.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    std::function<void(float)> on_value_changed;

    float min_value() const { return min_; }
    float max_value() const { return max_; }
    // The ends may be given either way round; the value is kept between them.
    void set_range(float min_value, float max_value);
    bool whole_numbers() const { return whole_numbers_; }
    void set_whole_numbers(bool whole);

    float value() const { return value_; }
    // Kept in range and rounded for whole numbers; a value that is not a number is ignored.
    void set_value(float value);
    void set_value_without_notify(float value);
    // The value's place between min (0) and max (1).
    float normalized_value() const;
    void set_normalized_value(float t);

    void bind(Object& target, std::string handler);
    const std::vector<MessageBinding>& bindings() const { return bindings_; }

protected:
    bool accepts_pointer() const override { return true; }
    bool drags() const override { return true; }
    void pointer_down(const PointerEvent& e) override;
    void pointer_move(const PointerEvent& e) override;

private:
    float constrained(float value) const;
    void apply(float value, bool notify);
    void follow(Vec2 design_point);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool whole_numbers_ = false;
    std::vector<MessageBinding> bindings_;
};
BC_MESSAGES(Slider)

}  // namespace bc
