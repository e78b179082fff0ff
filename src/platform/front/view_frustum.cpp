#include "platform/front/view_frustum.h"

#include <glm/gtc/matrix_access.hpp>

namespace bc::front {

bool box_may_show(const Mat4& clip_from_local, const Bounds& box) {
    // A point p is in view when -w <= x, y, z <= w for (x, y, z, w) = clip_from_local * p, that
    // is when each of these rows' dot products with (p, 1) is at least 0; each row is a plane
    // in the box's own space.
    const Vec4 x = glm::row(clip_from_local, 0), y = glm::row(clip_from_local, 1);
    const Vec4 z = glm::row(clip_from_local, 2), w = glm::row(clip_from_local, 3);
    const Vec4 planes[6] = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (const Vec4& plane : planes) {
        const Vec3 normal{plane};
        // The box's corner farthest along the plane's normal is this far on its inner side.
        const float reach = glm::dot(glm::abs(normal), box.extents);
        if (glm::dot(normal, box.center) + plane.w + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace bc::front
