#include "platform/front/sky_pass.h"

namespace bc::front {

namespace {

// One triangle that covers the screen at the far plane. Each corner carries the world direction
// of the view ray through it, which runs linearly across the screen, so the pixels only
// normalise it: the sky turns with the view but never moves. Drawn after the opaque meshes, it
// shades only the pixels they left uncovered.
constexpr const char* vertex_source = R"(#version 330 core
uniform mat3 u_ray;
out vec3 v_ray;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    v_ray = u_ray * vec3(ndc, 1.0);
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// The sun's glow is facing^48 and facing^6, written as products.
constexpr const char* fragment_source = R"(#version 330 core
in vec3 v_ray;
out vec4 out_color;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_to_sun;
void main() {
    vec3 dir = normalize(v_ray);
    vec3 above = mix(u_horizon, u_top, pow(max(dir.y, 0.0), 0.55));
    vec3 below = mix(u_horizon, u_horizon * 0.55, min(-dir.y * 4.0, 1.0));
    vec3 color = dir.y >= 0.0 ? above : below;
    float facing = max(dot(dir, u_to_sun), 0.0);
    float f2 = facing * facing;
    float f4 = f2 * f2;
    float f16 = f4 * f4 * f4 * f4;
    vec3 sunlight = vec3(1.0, 0.96, 0.86);
    color += sunlight * (f16 * f16 * f16 * 0.35 + f4 * f2 * 0.08);
    float disc = smoothstep(0.99955, 0.99975, facing);
    color = mix(color, sunlight * 1.1, disc);
    out_color = vec4(min(color, vec3(1.0)), 1.0);
}
)";

}  // namespace

SkyPass::SkyPass() : program_(vertex_source, fragment_source) { glGenVertexArrays(1, &vertex_array_); }

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &vertex_array_); }

void SkyPass::draw(const RenderSettings& look, const Vec3& sun_direction, const Mat4& view, const Mat4& projection) {
    // The eye-space ray through a point of the screen is (x / p00, y / p11, -1) for a
    // perspective projection; the inverse of the view's rotation takes it into the world.
    const glm::mat3 eye_ray(1.0f / projection[0][0], 0.0f, 0.0f, 0.0f, 1.0f / projection[1][1], 0.0f, 0.0f, 0.0f, -1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    program_.use();
    program_.set("u_ray", glm::inverse(glm::mat3(view)) * eye_ray);
    program_.set("u_top", Vec3(look.sky_top_color));
    program_.set("u_horizon", Vec3(look.sky_horizon_color));
    program_.set("u_to_sun", -sun_direction);
    glBindVertexArray(vertex_array_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace bc::front
