#pragma once

// Conversions between the engine's glm types and Bullet's. Bullet sees the game's
// coordinates as they are; only the physics sources include this.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/engine/math.h"

namespace bc {

inline btVector3 to_bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion to_bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform to_bt(const Quat& rotation, const Vec3& position) {
    return btTransform(to_bt(rotation), to_bt(position));
}

inline Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat from_bt(const btQuaternion& q) { return glm::normalize(Quat(q.w(), q.x(), q.y(), q.z())); }

}  // namespace bc
