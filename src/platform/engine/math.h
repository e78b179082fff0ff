#pragma once

// Geometry in the game's convention: left-handed, Y up, Z forward, X right.
// Euler angles are degrees applied Z, then X, then Y; a positive X angle pitches forward down.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr Vec3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 right{1.0f, 0.0f, 0.0f};

Quat identity();
// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat euler(float x_deg, float y_deg, float z_deg);
Quat euler(const Vec3& degrees);
// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 to_euler(const Quat& q);
// Rotation whose forward is `direction` and whose up is as close to `up_hint` as possible.
Quat look_rotation(const Vec3& direction, const Vec3& up_hint = up);
Quat angle_axis(float degrees, const Vec3& axis);

Vec3 rotate(const Quat& q, const Vec3& v);
// Unsigned angle in degrees between two directions.
float angle(const Vec3& from, const Vec3& to);
// Angle in degrees between two rotations.
float angle(const Quat& a, const Quat& b);
Vec3 move_towards(const Vec3& current, const Vec3& target, float max_step);
float move_towards(float current, float target, float max_step);
Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees);
float lerp(float a, float b, float t);  // t clamped to [0, 1]
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Quat slerp(const Quat& a, const Quat& b, float t);
Vec3 slerp(const Vec3& a, const Vec3& b, float t);  // blends direction and length
float clamp01(float v);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float delta_angle(float from_deg, float to_deg);
float lerp_angle(float a_deg, float b_deg, float t);
bool approx(const Vec3& a, const Vec3& b, float eps = 1e-4f);

// Model matrix of a position, rotation and scale.
Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace math
}  // namespace bc
