/*
 * Measures the box around a mesh's positions.
 */
#include "platform/media/mesh_data.h"

namespace bc {

Bounds MeshData::bounds() const {
    if (positions.empty()) return {};
    // Starting from a real vertex keeps the origin from stretching the box.
    Vec3 lo = positions.front();
    Vec3 hi = positions.front();
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Bounds::from_min_max(lo, hi);
}

}  // namespace bc
