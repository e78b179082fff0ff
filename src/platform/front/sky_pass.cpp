#include "platform/front/sky_pass.h"

namespace bc::front {

namespace {

// One triangle that covers the screen at the far plane; each pixel finds its world direction
// from the inverse of the camera's rotation and projection, so the sky turns with the view but
// never moves. Drawn after the opaque meshes, it shades only the pixels they left uncovered.
constexpr const char* vertex_source = R"(#version 330 core
out vec2 v_ndc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_ndc = corner * 2.0 - 1.0;
    gl_Position = vec4(v_ndc, 1.0, 1.0);
}
)";

constexpr const char* fragment_source = R"(#version 330 core
in vec2 v_ndc;
out vec4 out_color;
uniform mat4 u_inverse_view_projection;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_sun_direction;
void main() {
    vec4 near_point = u_inverse_view_projection * vec4(v_ndc, -1.0, 1.0);
    vec4 far_point = u_inverse_view_projection * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far_point.xyz / far_point.w - near_point.xyz / near_point.w);
    vec3 color;
    if (dir.y >= 0.0) {
        color = mix(u_horizon, u_top, pow(dir.y, 0.55));
    } else {
        color = mix(u_horizon, u_horizon * 0.55, min(-dir.y * 4.0, 1.0));
    }
    vec3 to_sun = -normalize(u_sun_direction);
    float facing = max(dot(dir, to_sun), 0.0);
    vec3 sunlight = vec3(1.0, 0.96, 0.86);
    color += sunlight * (pow(facing, 48.0) * 0.35 + pow(facing, 6.0) * 0.08);
    float disc = smoothstep(0.99955, 0.99975, facing);
    color = mix(color, sunlight * 1.1, disc);
    out_color = vec4(min(color, vec3(1.0)), 1.0);
}
)";

}  // namespace

SkyPass::SkyPass() : program_(vertex_source, fragment_source) { glGenVertexArrays(1, &vertex_array_); }

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &vertex_array_); }

void SkyPass::draw(const RenderSettings& look, const Vec3& sun_direction, const Mat4& view, const Mat4& projection) {
    Mat4 rotation_only = view;
    rotation_only[3] = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    program_.use();
    program_.set("u_inverse_view_projection", glm::inverse(projection * rotation_only));
    program_.set("u_top", Vec3(look.sky_top_color));
    program_.set("u_horizon", Vec3(look.sky_horizon_color));
    program_.set("u_sun_direction", sun_direction);
    glBindVertexArray(vertex_array_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace bc::front
