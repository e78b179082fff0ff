#pragma once

#include "platform/engine/math.h"

namespace bc {

// A half-line in world space, as cameras make them for ray casts.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction = math::forward;  // unit length

    Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace bc
