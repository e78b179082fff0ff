#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/front/gl_program.h"
#include "platform/front/mesh_cache.h"
#include "platform/front/particle_pass.h"
#include "platform/front/sky_pass.h"

namespace bc {
class Camera;
class Media;
class Renderer;
class World;
}  // namespace bc

namespace bc::front {

// Draws the 3D scene with OpenGL: each enabled camera in depth order, from the last one that
// clears the colour, clears as its flags say and draws the layers of its culling mask: the
// opaque meshes nearest first, the sky behind them for Skybox cameras, then the see-through
// ones farthest first, then the particles. Meshes are lit by the sun and the ambient light and
// fade into the fog as RenderSettings say. Needs the window's context current.
class Renderer {
public:
    Renderer();

    void draw(World& world, glm::ivec2 framebuffer_size);

private:
    struct Item {
        const bc::Renderer* renderer;
        const GpuMesh* mesh;
        Vec4 color;
        bool unlit;
        float distance;
    };

    void draw_camera(World& world, const Camera& camera, Media& media);
    void collect(World& world, const Media& media, const Camera& camera);
    void draw_items(const std::vector<Item>& items);

    GlProgram mesh_program_;
    SkyPass sky_;
    ParticlePass particles_;
    MeshCache meshes_;
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
};

}  // namespace bc::front
