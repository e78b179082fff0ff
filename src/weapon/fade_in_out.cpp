/*
 * Raises the alpha of a renderer's tint a little each update until it reaches the limit set by
 * fade_out, then goes idle.
 */
#include "weapon/fade_in_out.h"

namespace bc {

void fade_in_out::fade_out() {
    Renderer* renderer = render_to_fade.get();
    if (!renderer) return;
    fade_out_value = 0.5f;
    is_fade_out = true;
    start_color = renderer->get_color(tint_name);
    // Keeps the tint's own colour and starts at alpha 0; at 0.7 per second the 0.5 limit takes
    // about 0.71 seconds.
    end_color = Vec4(start_color.r, start_color.g, start_color.b, 0.0f);
}

void fade_in_out::update() {
    if (!is_fade_out) return;
    Renderer* renderer = render_to_fade.get();
    if (!renderer) {
        is_fade_out = false;
        return;
    }
    end_color.a = math::move_towards(end_color.a, 1.0f, fade_rate * world().time().delta);
    renderer->set_color(tint_name, end_color);
    if (end_color.a >= fade_out_value) {
        is_fade_out = false;
        lerper = 0.0f;
    }
}

}  // namespace bc
