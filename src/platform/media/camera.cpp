/*
 * Converts between screen pixels and world points and builds the matrices for drawing. Screen to
 * world scales a camera-space direction, while world to screen goes through the GL matrices; both
 * use the same clamped field of view and aspect, so they agree. Enabled cameras register with
 * Media, where main() looks for the main one.
 */
#include "platform/media/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/world.h"
#include "platform/input/device.h"
#include "platform/media/media.h"

namespace bc {

namespace {

// Bounds that keep the projection finite whatever a game script writes into the fields.
constexpr float min_field_of_view = 0.01f;
constexpr float max_field_of_view = 179.0f;
constexpr float min_near_clip = 0.01f;
constexpr float min_depth = 1e-6f;

}  // namespace

Camera* Camera::main(World& world) {
    // Cameras make the media system when enabled: without it, none is.
    Media* media = world.find_system<Media>();
    return media ? media->main_camera() : nullptr;
}

Vec2 Camera::screen_size() const {
    const Vec2 size = world().system<Device>().screen_size();
    // At least one pixel each way, so that aspect() and view_direction() cannot divide by zero.
    return glm::max(size, Vec2(1.0f));
}

float Camera::aspect() const {
    const Vec2 size = screen_size();
    return size.x / size.y;
}

float Camera::tan_half_fov() const {
    return std::tan(glm::radians(std::clamp(field_of_view, min_field_of_view, max_field_of_view)) * 0.5f);
}

float Camera::near_plane() const { return std::max(near_clip, min_near_clip); }

Vec3 Camera::view_direction(Vec2 screen_px) const {
    // Maps pixels to -1..1 across the screen: on a width of 800, x = 600 gives 0.5.
    const Vec2 ndc = screen_px / screen_size() * 2.0f - 1.0f;
    const float t = tan_half_fov();
    return {ndc.x * t * aspect(), ndc.y * t, 1.0f};
}

Ray Camera::screen_point_to_ray(Vec2 screen_px) const {
    const Vec3 local = view_direction(screen_px);
    const Quat rotation = transform().rotation();
    return {transform().position() + rotation * (local * near_plane()), glm::normalize(rotation * local)};
}

Vec3 Camera::screen_to_world_point(const Vec3& px_and_depth) const {
    // The direction has z = 1, so this scaling sets the depth along the forward axis, not the
    // distance along the ray.
    const Vec3 local = view_direction(Vec2(px_and_depth)) * px_and_depth.z;
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::world_to_screen_point(const Vec3& world) const {
    const Vec4 clip = gl_projection_matrix() * gl_view_matrix() * Vec4(world, 1.0f);
    // The clip w of a perspective projection is the depth in front of the camera.
    float w = clip.w;
    // A point level with the camera has a w near 0; the limit avoids the division by zero and
    // keeps the sign. The depth returned below is the unlimited one.
    if (std::abs(w) < min_depth) w = std::copysign(min_depth, w);
    const Vec2 ndc = Vec2(clip) / w;
    return {(ndc * 0.5f + 0.5f) * screen_size(), clip.w};
}

Mat4 Camera::view_matrix() const {
    // Uses a scale of 1, so the object's own scale does not distort the view.
    return glm::inverse(math::trs(transform().position(), transform().rotation(), Vec3(1.0f)));
}

Mat4 Camera::gl_view_matrix() const { return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * view_matrix(); }

Mat4 Camera::gl_projection_matrix() const {
    const float near = near_plane();
    // Keeps far beyond near, as equal planes would divide by zero: with both at 0.3, far becomes
    // 0.3003.
    const float far = std::max(far_clip, near * 1.001f);
    return glm::perspectiveRH_NO(2.0f * std::atan(tan_half_fov()), aspect(), near, far);
}

void Camera::on_enable() { world().system<Media>().add(*this); }

void Camera::on_disable() { world().system<Media>().remove(*this); }

void Camera::on_destroy() { world().system<Media>().remove(*this); }

}  // namespace bc
