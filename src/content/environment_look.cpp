/*
 * Copies its colours and sun direction into the shared RenderSettings, so the environment enabled
 * last decides them.
 */
#include "content/environment_look.h"

#include "platform/engine/world.h"
#include "platform/media/media.h"

namespace bc {

void environment_look::on_enable() {
    RenderSettings& look = world().system<Media>().render_settings;
    look.sky_top_color = sky_top_color;
    look.sky_horizon_color = sky_horizon_color;
    look.sun_direction = sun_direction;
}

}  // namespace bc
