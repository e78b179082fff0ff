#pragma once

#include "platform/engine/math.h"

namespace bc {

// An axis-aligned box given by its centre and half-size.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    static Bounds from_min_max(const Vec3& min, const Vec3& max);

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(const Vec3& point) const;
    // Grows the box just enough to hold the point.
    void encapsulate(const Vec3& point);
};

}  // namespace bc
