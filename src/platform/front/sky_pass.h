#pragma once

#include "platform/front/gl_program.h"
#include "platform/media/render_settings.h"

namespace bc::front {

// The sky behind everything a Skybox camera sees: a gradient from the horizon colour up to the
// top colour, darker below the horizon, with the sun's disc and glow where the light comes from.
class SkyPass {
public:
    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    // `sun_direction` is the unit direction the sunlight travels; `view` and `projection` are
    // the camera's OpenGL matrices. Draws only where the depth buffer still holds the far plane,
    // so call it after the opaque meshes.
    void draw(const RenderSettings& look, const Vec3& sun_direction, const Mat4& view, const Mat4& projection);

private:
    GlProgram program_;
    GLuint vertex_array_ = 0;
};

}  // namespace bc::front
