#pragma once

#include "platform/engine/math.h"

namespace bc {

// One drawn wind: a unit direction in the screen plane (z is 0) and its strength.
struct ShootingWind {
    Vec3 direction{0.0f};
    float intensity = 0.0f;
};

}  // namespace bc
