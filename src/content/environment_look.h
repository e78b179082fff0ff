#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/media/render_settings.h"

namespace bc {

// The sky gradient and the sunlight of an environment, set on the scene's look whenever the
// environment is switched on; its sky entry, ambient light and fog come from env_start_meta.
class environment_look : public Behaviour {
    BC_BEHAVIOUR(environment_look, Behaviour)

public:
    Vec4 sky_top_color = RenderSettings{}.sky_top_color;
    Vec4 sky_horizon_color = RenderSettings{}.sky_horizon_color;
    Vec3 sun_direction = RenderSettings{}.sun_direction;  // the way the light travels

    void on_enable() override;
};
BC_MESSAGES(environment_look)

}  // namespace bc
