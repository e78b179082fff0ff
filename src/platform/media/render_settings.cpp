/*
 * Computes how much of a surface's colour fog leaves at a distance.
 */
#include "platform/media/render_settings.h"

#include <algorithm>
#include <cmath>

namespace bc {

float RenderSettings::fog_factor(float distance) const {
    if (!fog) return 1.0f;
    const float thickness = std::max(0.0f, fog_density) * std::max(0.0f, distance);
    // With density 0.01 at distance 200, thickness is 2: about 0.135 remains, or 0.018 when
    // squared.
    const float exponent = fog_mode == FogMode::Exponential ? thickness : thickness * thickness;
    return std::exp(-exponent);
}

}  // namespace bc
