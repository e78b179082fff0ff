#pragma once

#include "platform/engine/world.h"
#include "platform/media/renderer.h"

namespace bc {

// The bullet camera's golden tint: on "fade_out" it rises from transparent to half opacity.
class fade_in_out : public Behaviour {
    BC_BEHAVIOUR(fade_in_out, Behaviour)

public:
    static constexpr const char* tint_name = "_TintColor";
    // Alpha gained per second of game time.
    static constexpr float fade_rate = 0.7f;

    Ref<Renderer> render_to_fade;
    bool is_fade_out = false;
    float fade_out_value = 0.0f;
    Vec4 start_color{0.0f};
    Vec4 end_color{0.0f};
    float lerper = 0.0f;

    void fade_out();

    void update() override;
};
BC_MESSAGES(fade_in_out, BC_HANDLER(fade_in_out, fade_out))

}  // namespace bc
