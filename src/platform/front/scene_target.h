#pragma once

#include <GL/glew.h>

#include <glm/glm.hpp>

#include "platform/front/gl_program.h"
#include "platform/front/pixel_rect.h"

namespace bc::front {

// An offscreen colour and depth buffer for drawing the 3D view at less than the window's
// resolution, then stretching it onto the window's framebuffer, where the interface is drawn
// sharp over it. Needs the window's context current.
class SceneTarget {
public:
    SceneTarget();
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds the target for drawing, made anew when `size` differs from the last one. False, with
    // the window's framebuffer bound, when the driver cannot make one.
    bool bind(glm::ivec2 size);
    // Stretches `from` (pixels of the target) onto `to` (pixels of the window's framebuffer of
    // `window_size`), filtered when `smooth`, else each pixel repeated, and leaves the window's
    // framebuffer bound.
    void present(const PixelRect& from, const PixelRect& to, glm::ivec2 window_size, bool smooth);

private:
    void release();

    GlProgram program_;
    GLuint vertex_array_ = 0;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    glm::ivec2 size_{0};
};

}  // namespace bc::front
