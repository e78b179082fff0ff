/*
 * Draws particles as quads turned to the camera. draw() gathers the visible particles of all
 * effects into one list, sorts it, expands each quad into six vertices on the CPU and sends them
 * in a single draw call. The two lists are members so their memory is reused from one call to the
 * next. The OpenGL context must be current from construction to destruction.
 */
#include "platform/front/particle_pass.h"

#include <algorithm>

#include "platform/engine/transform.h"
#include "platform/front/particle_fade.h"
#include "platform/media/camera.h"
#include "platform/media/particle_effect.h"

namespace bc::front {

namespace {

constexpr const char* vertex_source = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec2 v_corner;
out vec4 v_color;
void main() {
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_projection * u_view * vec4(a_position, 1.0);
}
)";

// The corner coordinates run from -1 to 1, so their length is the distance from the quad's centre.
// Alpha is full up to 0.55, half at 0.775 and gone at 1, which cuts the square to a disc.
constexpr const char* fragment_source = R"(#version 330 core
in vec2 v_corner;
in vec4 v_color;
out vec4 out_color;
void main() {
    float edge = 1.0 - smoothstep(0.55, 1.0, length(v_corner));
    if (edge <= 0.0) discard;
    out_color = vec4(v_color.rgb, v_color.a * edge);
}
)";

constexpr Vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};

}  // namespace

ParticlePass::ParticlePass() : program_(vertex_source, fragment_source) {
    glGenVertexArrays(1, &vertex_array_);
    glGenBuffers(1, &vertex_buffer_);
    // The vertex array remembers the buffer and layout set here; draw() then only has to refill
    // the same buffer.
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

ParticlePass::~ParticlePass() {
    glDeleteBuffers(1, &vertex_buffer_);
    glDeleteVertexArrays(1, &vertex_array_);
}

// Appends to the list without clearing it, so several effects can be sorted together. Alpha is the
// product of start alpha, age fade and nearness fade: at age 0.5 of a lifetime of 2, a start alpha
// of 1 becomes 0.75 before the nearness fade. A lifetime of zero or less skips the age fade.
void ParticlePass::collect(const ParticleEffect& effect, const Mat4& view, float focal, const Vec3& eye,
                           std::vector<Quad>& out) {
    for (const ParticleEffect::Particle& p : effect.particles()) {
        Vec4 color = effect.start_color;
        // Particles fade out over their life so a burst thins away rather than vanishing.
        if (effect.lifetime > 0.0f) color.a *= std::clamp(1.0f - p.age / effect.lifetime, 0.0f, 1.0f);
        // OpenGL's eye looks down -z.
        const float depth = -(view * Vec4(p.position, 1.0f)).z;
        color.a *= particle_screen_fade(effect.start_size * 0.5f, depth, focal);
        if (color.a <= 0.0f || effect.start_size <= 0.0f) continue;
        out.push_back({p.position, effect.start_size * 0.5f, color, glm::distance(p.position, eye)});
    }
}

void ParticlePass::draw(const std::vector<ParticleEffect*>& effects, const Camera& camera, const Mat4& view,
                        const Mat4& projection) {
    const Vec3 eye = camera.transform().position();
    quads_.clear();
    for (const ParticleEffect* effect : effects) {
        if (effect && camera.draws_layer(effect->object().layer())) collect(*effect, view, projection[1][1], eye, quads_);
    }
    if (quads_.empty()) return;
    // Blending depends on order, so the sort has to span all effects rather than each one alone.
    std::sort(quads_.begin(), quads_.end(), [](const Quad& a, const Quad& b) { return a.distance > b.distance; });

    const Vec3 right = camera.transform().right();
    const Vec3 up = camera.transform().up();
    vertices_.clear();
    for (const Quad& q : quads_) {
        for (const Vec2& c : corners) {
            // Corner (1, -1) with a half size of 0.5 lands half a unit right of the centre and
            // half a unit down, along the camera's axes.
            vertices_.push_back({q.center + (right * c.x + up * c.y) * q.half_size, c, q.color});
        }
    }

    glEnable(GL_DEPTH_TEST);
    // Depth is still tested, so nearer scene surfaces hide particles, but not written, so
    // overlapping quads do not cut into each other.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    program_.set("u_view", view);
    program_.set("u_projection", projection);
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    // Depth writes must come back on, because clearing the depth buffer obeys this mask too.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace bc::front
