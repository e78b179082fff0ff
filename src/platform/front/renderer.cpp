#include "platform/front/renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/world.h"
#include "platform/front/view_frustum.h"
#include "platform/media/camera.h"
#include "platform/media/media.h"
#include "platform/media/particle_effect.h"
#include "platform/media/renderer.h"

namespace bc::front {

namespace {

// Lighting and fog are worked out at the vertices in the game's world frame, which keeps the
// fragment work of the software renderer to one colour per pixel. A face normal (a triangle of
// a mesh without normals) is turned towards the eye, so both faces of such a triangle are lit.
constexpr const char* mesh_vertex_source = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_face_lit;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
uniform vec4 u_color;
uniform int u_unlit;
uniform vec3 u_eye;
uniform vec3 u_light_direction;
uniform vec3 u_ambient;
uniform int u_fog;
uniform int u_fog_squared;
uniform float u_fog_density;
uniform vec3 u_fog_color;
out vec4 v_color;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec3 to_eye = u_eye - world.xyz;
    vec4 base = a_color * u_color;
    vec3 color = base.rgb;
    if (u_unlit == 0) {
        vec3 n = u_normal_matrix * a_normal;
        float length_squared = dot(n, n);
        n = length_squared > 1e-12 ? n * inversesqrt(length_squared) : vec3(0.0);
        if (a_face_lit > 0.5 && dot(n, to_eye) < 0.0) n = -n;
        float diffuse = max(dot(n, -u_light_direction), 0.0);
        color = base.rgb * (u_ambient + vec3(diffuse));
    }
    if (u_fog == 1) {
        float thickness = max(u_fog_density, 0.0) * length(to_eye);
        float share = exp(-(u_fog_squared == 1 ? thickness * thickness : thickness));
        color = mix(u_fog_color, color, share);
    }
    v_color = vec4(color, base.a);
    gl_Position = u_view_projection * world;
}
)";

constexpr const char* mesh_fragment_source = R"(#version 330 core
in vec4 v_color;
out vec4 out_color;
void main() {
    out_color = v_color;
}
)";

constexpr std::string_view tint_name = "_TintColor";

// The unit direction the sunlight travels, for the meshes and the sky alike. A sun direction of
// no length would turn the shading into NaN; it means straight down.
Vec3 light_direction(const RenderSettings& look) {
    return glm::length(look.sun_direction) > 1e-6f ? glm::normalize(look.sun_direction) : Vec3(0.0f, -1.0f, 0.0f);
}

// A Skybox camera's sky covers every pixel its meshes leave, so only its depth is cleared.
void clear(const Camera& camera) {
    switch (camera.clear_flags) {
        case ClearFlags::Skybox:
        case ClearFlags::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::SolidColor: {
            const Vec4 c = camera.background_color;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case ClearFlags::Nothing:
            break;
    }
}

bool clears_colour(const Camera& camera) {
    return camera.clear_flags == ClearFlags::Skybox || camera.clear_flags == ClearFlags::SolidColor;
}

glm::ivec2 scaled_size(glm::ivec2 size, float scale) {
    return glm::max(glm::ivec2(glm::ceil(glm::vec2(size) * scale)), glm::ivec2(1));
}

// The pixels of a framebuffer drawn at `scale` that hold `rect` of the full-size one.
PixelRect scaled_rect(const PixelRect& rect, float scale, glm::ivec2 size) {
    const int left = static_cast<int>(std::floor(static_cast<float>(rect.x) * scale));
    const int bottom = static_cast<int>(std::floor(static_cast<float>(rect.y) * scale));
    const int right = std::min(size.x, static_cast<int>(std::ceil(static_cast<float>(rect.right()) * scale)));
    const int top = std::min(size.y, static_cast<int>(std::ceil(static_cast<float>(rect.top()) * scale)));
    return {left, bottom, right - left, top - bottom};
}

// Where the pixels of a framebuffer drawn at `scale` land on the full-size one.
PixelRect unscaled_rect(const PixelRect& rect, float scale) {
    const auto full = [scale](int v) { return static_cast<int>(std::lround(static_cast<float>(v) / scale)); };
    return {full(rect.x), full(rect.y), full(rect.right()) - full(rect.x), full(rect.top()) - full(rect.y)};
}

void set_scissor(const PixelRect& rect) { glScissor(rect.x, rect.y, rect.w, rect.h); }

}  // namespace

Renderer::Renderer() : mesh_program_(mesh_vertex_source, mesh_fragment_source) {}

std::vector<const Camera*> Renderer::shown_cameras(Media& media) const {
    std::vector<const Camera*> shown;
    for (const Camera* camera : media.cameras()) {
        if (camera && camera->is_active_and_enabled()) shown.push_back(camera);
    }
    // A camera that clears the colour hides every picture drawn before it, so drawing starts
    // at the last one that does (the bullet camera's ride camera over the player's view).
    auto first = shown.begin();
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        if (clears_colour(**it)) first = it;
    }
    shown.erase(shown.begin(), first);
    return shown;
}

float Renderer::bind_target(const ViewArea& area) {
    const float scale = std::clamp(area.scale, 0.1f, 1.0f);
    if (scale < 1.0f && target_usable_) {
        if (target_.bind(scaled_size(area.framebuffer_size, scale))) return scale;
        // A driver that cannot draw offscreen gets the view at full resolution from then on.
        target_usable_ = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return 1.0f;
}

void Renderer::prepare(World& world) {
    meshes_.collect();
    for (const auto& object : world.objects()) {
        for (const bc::Renderer* r : object->get_all<bc::Renderer>()) meshes_.get(r->mesh, world.log());
    }
}

bool Renderer::draw(World& world, const ViewArea& area) {
    meshes_.collect();
    triangles_ = 0;
    if (area.visible.empty()) return false;
    Media& media = world.system<Media>();
    const std::vector<const Camera*> cameras = shown_cameras(media);
    // Content does not promise one winding, so both faces of a triangle are drawn, but for
    // closed meshes seen from outside, whose back faces are hidden anyway.
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
    const float scale = cameras.empty() ? 1.0f : bind_target(area);
    if (cameras.empty()) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const glm::ivec2 size = scale < 1.0f ? scaled_size(area.framebuffer_size, scale) : area.framebuffer_size;
    const PixelRect drawn = scale < 1.0f ? scaled_rect(area.visible, scale, size) : area.visible;
    glViewport(0, 0, size.x, size.y);
    glEnable(GL_SCISSOR_TEST);
    set_scissor(drawn);
    // Without a camera that clears the colour, the view starts from black.
    if (cameras.empty() || !clears_colour(*cameras.front())) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        // A camera after this one that keeps its depth would see what this one cleared.
        const bool depth_kept_after = i + 1 < cameras.size() && cameras[i + 1]->clear_flags == ClearFlags::Nothing;
        draw_camera(world, *cameras[i], media, {size, drawn, !depth_kept_after});
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    if (scale < 1.0f) {
        // At a whole fraction (a half) every pixel stands for a square of window pixels, which
        // reads well without the cost of filtering; other scales are filtered.
        const float factor = 1.0f / scale;
        const bool whole = std::abs(factor - std::round(factor)) < 1e-3f;
        target_.present(drawn, unscaled_rect(drawn, scale), area.framebuffer_size, !whole);
    }
    glViewport(0, 0, area.framebuffer_size.x, area.framebuffer_size.y);
    // The software renderer starts on the view now, while the interface is being laid out.
    glFlush();
    return !cameras.empty();
}

void Renderer::draw_camera(World& world, const Camera& camera, Media& media, const Target& target) {
    const RenderSettings& look = media.render_settings;
    const Mat4 view = camera.gl_view_matrix();
    const Mat4 projection = camera.gl_projection_matrix();
    collect(world, media, camera, projection * view);
    // A camera over the view that only clears the depth (the rifle's) needs it cleared only
    // where its own meshes land.
    const bool bounded = camera.clear_flags == ClearFlags::DepthOnly && target.may_bound_clear &&
                         !draws_particles(media, camera);
    const PixelRect area = bounded ? items_area(projection * view, target) : target.drawn;
    if (area.empty()) return;
    set_scissor(area);
    clear(camera);

    const Vec3 eye = camera.transform().position();
    mesh_program_.use();
    mesh_program_.set("u_view_projection", projection * view);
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
    glDisable(GL_CULL_FACE);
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
    set_scissor(target.drawn);
}

bool Renderer::draws_particles(Media& media, const Camera& camera) {
    return std::any_of(media.particle_effects().begin(), media.particle_effects().end(), [&](const ParticleEffect* e) {
        return e && camera.draws_layer(e->object().layer()) && !e->particles().empty();
    });
}

PixelRect Renderer::items_area(const Mat4& view_projection, const Target& target) const {
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (const std::vector<Item>* items : {&opaque_, &transparent_}) {
        for (const Item& item : *items) {
            const Mat4 to_clip = view_projection * item.renderer->transform().local_to_world();
            const Bounds& box = item.mesh->local_bounds;
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
                const Vec4 clip = to_clip * Vec4(box.center + sign * box.extents, 1.0f);
                // A box reaching behind the eye can land anywhere.
                if (clip.w <= 1e-4f) return target.drawn;
                const glm::vec2 ndc = glm::vec2(clip) / clip.w;
                low = glm::min(low, ndc);
                high = glm::max(high, ndc);
            }
        }
    }
    if (low.x > high.x) return {};
    const glm::vec2 size(target.size);
    const glm::ivec2 from = glm::ivec2(glm::floor((low * 0.5f + 0.5f) * size)) - 1;
    const glm::ivec2 to = glm::ivec2(glm::ceil((high * 0.5f + 0.5f) * size)) + 1;
    const int left = std::max(from.x, target.drawn.x);
    const int bottom = std::max(from.y, target.drawn.y);
    const int right = std::min(to.x, target.drawn.right());
    const int top = std::min(to.y, target.drawn.top());
    if (right <= left || top <= bottom) return {};
    return {left, bottom, right - left, top - bottom};
}

void Renderer::collect(World& world, const Media& media, const Camera& camera, const Mat4& view_projection) {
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
        const Mat4 model = r->transform().local_to_world();
        // The mesh was made and uploaded all the same, so turning towards it later costs no upload.
        if (!box_may_show(view_projection * model, mesh->local_bounds)) continue;
        // The centre of the placed mesh's box: an affine placement keeps the box's centre.
        const Vec3 centre{model * Vec4(mesh->local_bounds.center, 1.0f)};
        const bool see_through = tinted || color.a < 1.0f;
        // The back faces of a see-through mesh show through its front.
        const GLenum front = see_through ? 0 : front_face(*mesh, model, camera);
        const Item item{r, mesh, color, tinted, glm::distance(centre, eye), front};
        if (see_through) {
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

GLenum Renderer::front_face(const GpuMesh& mesh, const Mat4& model, const Camera& camera) {
    if (mesh.facing == SurfaceFacing::Open) return 0;
    // From inside its box, or near enough to clip into it, the eye may see a closed mesh's
    // inner faces.
    const float shortest_axis =
        std::min({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    if (shortest_axis <= 1e-6f) return 0;
    const Vec3 eye{glm::inverse(model) * Vec4(camera.transform().position(), 1.0f)};
    Bounds near_box = mesh.local_bounds;
    near_box.extents += Vec3(2.0f * camera.near_clip / shortest_axis);
    if (near_box.contains(eye)) return 0;
    // The faces that point out of the mesh face the eye; the view's and the placement's mirrors
    // each turn their winding as OpenGL sees it.
    const float mirror = glm::determinant(glm::mat3(camera.gl_view_matrix())) * glm::determinant(glm::mat3(model));
    const bool outward_ccw = (mesh.facing == SurfaceFacing::Outward) == (mirror > 0.0f);
    return outward_ccw ? GL_CCW : GL_CW;
}

void Renderer::draw_items(const std::vector<Item>& items) {
    for (const Item& item : items) {
        const Mat4 model = item.renderer->transform().local_to_world();
        mesh_program_.set("u_model", model);
        mesh_program_.set("u_normal_matrix", glm::transpose(glm::inverse(glm::mat3(model))));
        mesh_program_.set("u_color", item.color);
        mesh_program_.set("u_unlit", item.unlit ? 1 : 0);
        if (item.front_face) {
            glEnable(GL_CULL_FACE);
            glFrontFace(item.front_face);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glBindVertexArray(item.mesh->vertex_array);
        glDrawElements(GL_TRIANGLES, item.mesh->index_count, GL_UNSIGNED_INT, nullptr);
        triangles_ += static_cast<std::size_t>(item.mesh->index_count / 3);
    }
}

}  // namespace bc::front
