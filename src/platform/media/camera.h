#pragma once

#include <cstdint>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/media/ray.h"

namespace bc {

enum class ClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

// A perspective view from its object's position along its forward direction. Screen points
// are pixels of the device's screen with the origin at the bottom-left corner and y up;
// their depth is the distance in front of the camera along its forward direction.
class Camera : public Behaviour {
    BC_BEHAVIOUR(Camera, Behaviour)

public:
    float field_of_view = 60.0f;  // vertical, degrees
    float near_clip = 0.3f;
    float far_clip = 1000.0f;
    float depth = 0.0f;  // cameras draw in rising depth
    ClearFlags clear_flags = ClearFlags::Skybox;
    Vec4 background_color{0.19f, 0.30f, 0.47f, 1.0f};
    // The layers this camera draws: bit n stands for layer n. A camera over another one (the
    // rifle's own view over the scene) draws its layers alone, and the one below leaves them out.
    std::uint32_t culling_mask = ~0u;
    bool draws_layer(int layer) const { return in_layer_mask(culling_mask, layer); }

    // The first enabled camera on an active object tagged "MainCamera", or nullptr: of those
    // whose on_enable has run, the one on the object made first.
    static Camera* main(World& world);

    Vec2 screen_size() const;
    float aspect() const;

    // The ray from the near plane through the screen point.
    Ray screen_point_to_ray(Vec2 screen_px) const;
    // The world point `px_and_depth.z` in front of the camera under the screen point.
    Vec3 screen_to_world_point(const Vec3& px_and_depth) const;
    // (x px, y px, depth); points behind the camera get a negative depth.
    Vec3 world_to_screen_point(const Vec3& world) const;

    // World to camera space in the game's left-handed frame (+Z forward).
    Mat4 view_matrix() const;
    // The same in OpenGL's right-handed frame (looking down −Z). Z is flipped once, here; that
    // also reverses the winding of every triangle as OpenGL sees it.
    Mat4 gl_view_matrix() const;
    // OpenGL's perspective projection (clip depth −1..1) for gl_view_matrix().
    Mat4 gl_projection_matrix() const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    float tan_half_fov() const;
    float near_plane() const;
    // Camera-space direction through the screen point, with z = 1.
    Vec3 view_direction(Vec2 screen_px) const;
};
BC_MESSAGES(Camera)

}  // namespace bc
