#include "platform/front/renderer.h"

#include <algorithm>

#include "platform/engine/world.h"
#include "platform/media/camera.h"
#include "platform/media/media.h"
#include "platform/media/renderer.h"

namespace bc::front {

namespace {

constexpr const char* mesh_vertex_source = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_normal_matrix;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out float v_distance;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec4 eye = u_view * world;
    v_world = world.xyz;
    v_normal = mat3(u_normal_matrix) * a_normal;
    v_color = a_color;
    v_distance = length(eye.xyz);
    gl_Position = u_projection * eye;
}
)";

// Lighting is worked out in the game's world frame. A mesh without normals, or with a normal
// of no length, is lit by the face of each triangle, turned towards the eye.
constexpr const char* mesh_fragment_source = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in float v_distance;
out vec4 out_color;
uniform vec4 u_color;
uniform int u_has_normals;
uniform int u_unlit;
uniform vec3 u_eye;
uniform vec3 u_light_direction;
uniform vec3 u_ambient;
uniform int u_fog;
uniform int u_fog_squared;
uniform float u_fog_density;
uniform vec3 u_fog_color;
void main() {
    vec4 base = v_color * u_color;
    vec3 color = base.rgb;
    if (u_unlit == 0) {
        vec3 n;
        if (u_has_normals == 1 && dot(v_normal, v_normal) > 1e-12) {
            n = normalize(v_normal);
        } else {
            n = normalize(cross(dFdx(v_world), dFdy(v_world)));
            if (dot(n, u_eye - v_world) < 0.0) n = -n;
        }
        float diffuse = max(dot(n, -u_light_direction), 0.0);
        color = base.rgb * (u_ambient + vec3(diffuse));
    }
    if (u_fog == 1) {
        float thickness = max(u_fog_density, 0.0) * v_distance;
        float share = exp(-(u_fog_squared == 1 ? thickness * thickness : thickness));
        color = mix(u_fog_color, color, share);
    }
    out_color = vec4(color, base.a);
}
)";

constexpr std::string_view tint_name = "_TintColor";

// The unit direction the sunlight travels, for the meshes and the sky alike. A sun direction of
// no length would turn the shading into NaN; it means straight down.
Vec3 light_direction(const RenderSettings& look) {
    return glm::length(look.sun_direction) > 1e-6f ? glm::normalize(look.sun_direction) : Vec3(0.0f, -1.0f, 0.0f);
}

void clear(const Camera& camera) {
    switch (camera.clear_flags) {
        case ClearFlags::Skybox:
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::SolidColor: {
            const Vec4 c = camera.background_color;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case ClearFlags::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Nothing:
            break;
    }
}

}  // namespace

Renderer::Renderer() : mesh_program_(mesh_vertex_source, mesh_fragment_source) {}

void Renderer::draw(World& world, glm::ivec2 framebuffer_size) {
    meshes_.collect();
    glViewport(0, 0, framebuffer_size.x, framebuffer_size.y);
    // Meshes of the game's left-handed frame reach OpenGL mirrored by the view matrix, and
    // content does not promise one winding, so both faces of every triangle are drawn.
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Media& media = world.system<Media>();
    std::vector<const Camera*> shown;
    for (const Camera* camera : media.cameras()) {
        if (camera && camera->is_active_and_enabled()) shown.push_back(camera);
    }
    // A camera that clears the colour hides every picture drawn before it, so drawing starts
    // at the last one that does (the bullet camera's ride camera over the player's view).
    auto first = shown.begin();
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        if ((*it)->clear_flags == ClearFlags::Skybox || (*it)->clear_flags == ClearFlags::SolidColor) first = it;
    }
    for (auto it = first; it != shown.end(); ++it) draw_camera(world, **it, media);
    glBindVertexArray(0);
    glUseProgram(0);
}

void Renderer::draw_camera(World& world, const Camera& camera, Media& media) {
    const RenderSettings& look = media.render_settings;
    const Mat4 view = camera.gl_view_matrix();
    const Mat4 projection = camera.gl_projection_matrix();
    clear(camera);

    const Vec3 eye = camera.transform().position();
    collect(world, media, camera);
    mesh_program_.use();
    mesh_program_.set("u_view", view);
    mesh_program_.set("u_projection", projection);
    mesh_program_.set("u_eye", eye);
    const Vec3 sun = light_direction(look);
    mesh_program_.set("u_light_direction", sun);
    mesh_program_.set("u_ambient", Vec3(look.ambient_light));
    mesh_program_.set("u_fog", look.fog ? 1 : 0);
    mesh_program_.set("u_fog_squared", look.fog_mode == FogMode::ExponentialSquared ? 1 : 0);
    mesh_program_.set("u_fog_density", look.fog_density);
    mesh_program_.set("u_fog_color", Vec3(look.fog_color));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    draw_items(opaque_);
    if (camera.clear_flags == ClearFlags::Skybox) {
        sky_.draw(look, sun, view, projection);
        mesh_program_.use();
    }

    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw_items(transparent_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    particles_.draw(media.particle_effects(), camera, view, projection);
}

void Renderer::collect(World& world, const Media& media, const Camera& camera) {
    const Vec3 eye = camera.transform().position();
    opaque_.clear();
    transparent_.clear();
    for (const bc::Renderer* r : media.renderers()) {
        if (!r || !r->visible || !r->is_active_and_enabled() || !camera.draws_layer(r->object().layer())) continue;
        const GpuMesh* mesh = meshes_.get(r->mesh, world.log());
        if (!mesh) continue;
        // A tinted renderer stands for the engine's see-through unlit material: its tint takes
        // the place of the main colour, as that material's shader reads only the tint.
        const bool tinted = r->named_colors().contains(tint_name);
        const Vec4 color = tinted ? r->get_color(tint_name) : r->color;
        if (color.a <= 0.0f) continue;
        // The centre of the placed mesh's box: an affine placement keeps the box's centre.
        const Vec3 centre{r->transform().local_to_world() * Vec4(mesh->local_centre, 1.0f)};
        const Item item{r, mesh, color, tinted, glm::distance(centre, eye)};
        if (tinted || color.a < 1.0f) {
            transparent_.push_back(item);
        } else {
            opaque_.push_back(item);
        }
    }
    // Nearest first for the opaque meshes, so hidden pixels fail the depth test before they are
    // shaded; farthest first for the see-through ones, so they blend in the right order.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

void Renderer::draw_items(const std::vector<Item>& items) {
    for (const Item& item : items) {
        const Mat4 model = item.renderer->transform().local_to_world();
        mesh_program_.set("u_model", model);
        mesh_program_.set("u_normal_matrix", Mat4(glm::transpose(glm::inverse(glm::mat3(model)))));
        mesh_program_.set("u_color", item.color);
        mesh_program_.set("u_has_normals", item.mesh->has_normals ? 1 : 0);
        mesh_program_.set("u_unlit", item.unlit ? 1 : 0);
        glBindVertexArray(item.mesh->vertex_array);
        glDrawElements(GL_TRIANGLES, item.mesh->index_count, GL_UNSIGNED_INT, nullptr);
    }
}

}  // namespace bc::front
