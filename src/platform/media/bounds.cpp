/*
 * Turns a box between its corner form and its centre form; encapsulate widens the corners one axis
 * at a time and rebuilds, and points on the faces count as contained.
 */
#include "platform/media/bounds.h"

namespace bc {

Bounds Bounds::from_min_max(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

bool Bounds::contains(const Vec3& point) const {
    const Vec3 lo = min();
    const Vec3 hi = max();
    return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x && point.y <= hi.y &&
           point.z <= hi.z;
}

void Bounds::encapsulate(const Vec3& point) { *this = from_min_max(glm::min(min(), point), glm::max(max(), point)); }

}  // namespace bc
