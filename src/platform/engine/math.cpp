#include "platform/engine/math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace bc::math {

namespace {

float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

}  // namespace

Quat identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

Quat euler(float x_deg, float y_deg, float z_deg) {
    const Quat qx = glm::angleAxis(glm::radians(x_deg), right);
    const Quat qy = glm::angleAxis(glm::radians(y_deg), up);
    const Quat qz = glm::angleAxis(glm::radians(z_deg), forward);
    return glm::normalize(qy * qx * qz);
}

Quat euler(const Vec3& degrees) { return euler(degrees.x, degrees.y, degrees.z); }

Vec3 to_euler(const Quat& q) {
    // For M = Ry * Rx * Rz: m[2][1] (row 1, column 2) = -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Quat look_rotation(const Vec3& direction, const Vec3& up_hint) {
    if (glm::length(direction) < 1e-6f) return identity();
    const Vec3 z = glm::normalize(direction);
    Vec3 x = glm::cross(up_hint, z);
    if (glm::length(x) < 1e-6f) {
        // Looking along the up hint. Straight up or down, pitch from the unturned heading so
        // the right vector stays +X either way, as a camera tilted to the zenith would.
        const Vec3 fallback = std::abs(z.y) < 0.9f ? up : Vec3(0.0f, 0.0f, z.y > 0.0f ? -1.0f : 1.0f);
        x = glm::cross(fallback, z);
    }
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quat angle_axis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Vec3 rotate(const Quat& q, const Vec3& v) { return q * v; }

// Both angles come from atan2 of a sine and a cosine part: unlike an arc cosine of a dot
// product, it stays exact where the angle is near 0 or 180 degrees.
float angle(const Vec3& from, const Vec3& to) {
    if (glm::dot(from, from) * glm::dot(to, to) < 1e-24f) return 0.0f;
    return glm::degrees(std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)));
}

float angle(const Quat& a, const Quat& b) {
    // The turn from a to b; its vector part holds sin(angle/2), and |w| makes q and -q the same.
    const Quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    return glm::degrees(2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

Vec3 move_towards(const Vec3& current, const Vec3& target, float max_step) {
    const Vec3 delta = target - current;
    const float dist = glm::length(delta);
    if (dist <= max_step || dist < 1e-9f) return target;
    return current + delta / dist * max_step;
}

float move_towards(float current, float target, float max_step) {
    if (std::abs(target - current) <= max_step) return target;
    return current + (target > current ? max_step : -max_step);
}

Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees) {
    const float total = angle(from, to);
    if (total < 1e-6f) return to;
    return slerp(from, to, std::min(1.0f, max_degrees / total));
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, clamp01(t))); }

Vec3 slerp(const Vec3& a, const Vec3& b, float t) {
    t = clamp01(t);
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return lerp(a, b, t);
    const Vec3 na = a / la;
    const Vec3 nb = b / lb;
    const float theta = glm::radians(angle(na, nb));
    const float len = la + (lb - la) * t;
    if (theta < 1e-5f) return glm::normalize(lerp(na, nb, t)) * len;
    if (std::abs(theta - glm::pi<float>()) < 1e-4f) {
        // Opposite directions: turn about any axis perpendicular to them.
        Vec3 axis = glm::cross(na, std::abs(na.y) < 0.9f ? up : right);
        return glm::angleAxis(theta * t, glm::normalize(axis)) * na * len;
    }
    const float s = std::sin(theta);
    const Vec3 dir = (std::sin((1.0f - t) * theta) / s) * na + (std::sin(t * theta) / s) * nb;
    return glm::normalize(dir) * len;
}

float delta_angle(float from_deg, float to_deg) {
    float d = std::fmod(to_deg - from_deg, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float lerp_angle(float a_deg, float b_deg, float t) { return a_deg + delta_angle(a_deg, b_deg) * clamp01(t); }

bool approx(const Vec3& a, const Vec3& b, float eps) { return glm::length(a - b) <= eps; }

Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}

}  // namespace bc::math
