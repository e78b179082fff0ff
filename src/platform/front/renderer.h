#pragma once

#include <glm/glm.hpp>
#include <cstddef>
#include <vector>

#include "platform/front/gl_program.h"
#include "platform/front/mesh_cache.h"
#include "platform/front/particle_pass.h"
#include "platform/front/pixel_rect.h"
#include "platform/front/scene_target.h"
#include "platform/front/sky_pass.h"

namespace bc {
class Camera;
class Media;
class Renderer;
class World;
}  // namespace bc

namespace bc::front {

// Where the 3D view of one frame goes: the window's framebuffer, the part of it the interface
// leaves visible, and the share of the window's resolution the view is drawn at.
struct ViewArea {
    glm::ivec2 framebuffer_size{0};
    PixelRect visible;
    float scale = 1.0f;
};

// Draws the 3D scene with OpenGL: each enabled camera in depth order, from the last one that
// clears the colour, clears as its flags say and draws the layers of its culling mask: the
// opaque meshes nearest first, the sky behind them for Skybox cameras, then the see-through
// ones farthest first, then the particles; meshes whose box lies outside the camera's view are
// left out. Meshes are lit by the sun and the ambient light and fade into the fog as
// RenderSettings say, worked out at their vertices. Only the visible part is drawn; below full scale it is drawn offscreen and stretched onto the window. Needs the
// window's context current; leaves the window's framebuffer bound.
class Renderer {
public:
    Renderer();

    // True when a camera drew into the view.
    bool draw(World& world, const ViewArea& area);
    // Makes and uploads the meshes of every renderer in the world, shown or not, so the first
    // frames of a scene do not stall on them.
    void prepare(World& world);
    // The triangles the last draw() sent, over all its cameras; meshes out of a camera's view
    // are left out.
    std::size_t triangles() const { return triangles_; }

private:
    struct Item {
        const bc::Renderer* renderer;
        const GpuMesh* mesh;
        Vec4 color;
        bool unlit;
        float distance;
        // 0: both faces drawn; else the winding that faces the eye (GL_CW or GL_CCW).
        GLenum front_face;
    };

    // Where a camera draws: the buffer's size and the part of it that shows; a camera that
    // clears only its depth may clear just where its meshes land.
    struct Target {
        glm::ivec2 size;
        PixelRect drawn;
        bool may_bound_clear;
    };

    // The cameras that show in the picture, in drawing order.
    std::vector<const Camera*> shown_cameras(Media& media) const;
    // Binds where the view is drawn and returns the scale it is drawn at there.
    float bind_target(const ViewArea& area);
    void draw_camera(World& world, const Camera& camera, Media& media, const Target& target);
    static bool draws_particles(Media& media, const Camera& camera);
    // The part of the target the collected items can cover, or nothing without items.
    PixelRect items_area(const Mat4& view_projection, const Target& target) const;
    // The camera's meshes that may show in its view.
    void collect(World& world, const Media& media, const Camera& camera, const Mat4& view_projection);
    void draw_items(const std::vector<Item>& items);
    // Which faces of the item to draw: only the front ones of a closed mesh seen from outside.
    static GLenum front_face(const GpuMesh& mesh, const Mat4& model, const Camera& camera);

    GlProgram mesh_program_;
    SkyPass sky_;
    ParticlePass particles_;
    MeshCache meshes_;
    SceneTarget target_;
    bool target_usable_ = true;
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    std::size_t triangles_ = 0;
};

}  // namespace bc::front
