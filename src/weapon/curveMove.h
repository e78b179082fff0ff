#pragma once

#include <vector>

#include "platform/engine/world.h"

namespace bc {

// An easing curve: (time, value) keys in rising time, read by straight lines between them
// and held flat beyond the first and last key. With no key it reads 0.
struct curve {
    struct key {
        float time = 0.0f;
        float value = 0.0f;
    };
    std::vector<key> keys;

    float evaluate(float time) const;
};

// Slides a pop-up in from an offset each time it is shown, along an easing curve; in deep
// slow motion it steps by frames so the slide still ends within 40 frames.
class curveMove : public Behaviour {
    BC_BEHAVIOUR(curveMove, Behaviour)

public:
    // At or below this time scale the slide advances by frames, not by game time.
    static constexpr float slow_motion_scale = 0.1f;
    static constexpr float slow_motion_step = 0.025f;

    ::bc::curve curve{{{0.0f, 0.0f}, {1.0f, 1.0f}}};
    float speed = 1.0f;
    Vec3 targetToReach{0.0f};
    float incrementStep = 0.0f;
    bool QuickSlideOnEnable = true;
    Vec3 quickSlideDistance{-200.0f, 0.0f, 0.0f};
    bool first_time = true;
    // Shown once the slide is half done.
    std::vector<ObjectRef> next_obj;
    bool once = false;

    void on_enable() override;
    void start() override;
    void update() override;

private:
    void begin_slide();
    // A widget slides in its design-space rect, any other object in its world position.
    Vec3 position() const;
    void set_position(const Vec3& position);
    void show_next(bool visible);
};
BC_MESSAGES(curveMove)

}  // namespace bc
