#pragma once

#include <string>

#include "platform/engine/math.h"

namespace bc {

enum class FogMode { Exponential, ExponentialSquared };

// How a scene looks around its objects: sky, sunlight, ambient light and fog. Each scene sets
// its own; they go back to these defaults when a scene is unloaded.
struct RenderSettings {
    std::string sky;  // sky entry the front end draws; empty draws the gradient alone
    Vec4 sky_top_color{0.23f, 0.42f, 0.78f, 1.0f};
    Vec4 sky_horizon_color{0.72f, 0.82f, 0.92f, 1.0f};
    Vec3 sun_direction = glm::normalize(Vec3(-0.3f, -0.8f, 0.5f));  // the way the light travels
    Vec4 ambient_light{0.21f, 0.23f, 0.26f, 1.0f};
    bool fog = false;
    Vec4 fog_color{0.5f, 0.5f, 0.5f, 1.0f};
    float fog_density = 0.01f;
    FogMode fog_mode = FogMode::Exponential;

    // Share of a surface's own colour left at this distance from the eye: 1 without fog,
    // falling towards 0 as the fog thickens. The front end's shader uses the same formula.
    float fog_factor(float distance) const;
};

}  // namespace bc
