/*
 * Keeps a framebuffer with a colour texture and a depth buffer, and draws part of that texture
 * onto the window with one triangle. bind() comes first and reuses the buffers while the size
 * stays the same; the scene is drawn, then present() samples the result. The scissor test is left
 * as the caller set it, so it has to be off, or cover the destination, before present().
 */
#include "platform/front/scene_target.h"

namespace bc::front {

namespace {

// One triangle over the viewport; u_from maps it onto the part of the target to show. A quad
// of our own costs the software renderer less than its general blit, and a pixel doubled
// rather than filtered costs it less again.
constexpr const char* vertex_source = R"(#version 330 core
uniform vec4 u_from;
out vec2 v_uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = u_from.xy + corner * u_from.zw;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is forced to 1, so whatever blending left in the target's alpha does not reach the window.
constexpr const char* fragment_source = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_view;
out vec4 out_color;
void main() {
    out_color = vec4(texture(u_view, v_uv).rgb, 1.0);
}
)";

}  // namespace

// The vertices come from gl_VertexID alone, yet a core profile still needs a vertex array bound to
// draw.
SceneTarget::SceneTarget() : program_(vertex_source, fragment_source) { glGenVertexArrays(1, &vertex_array_); }

SceneTarget::~SceneTarget() {
    release();
    glDeleteVertexArrays(1, &vertex_array_);
}

// OpenGL ignores the name 0 in these deletes, so this also works before the first bind(). Zeroing
// the names makes the next bind() build anew.
void SceneTarget::release() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    size_ = glm::ivec2(0);
}

bool SceneTarget::bind(glm::ivec2 size) {
    if (framebuffer_ && size == size_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return true;
    }
    release();
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // Unbound first, then released, so size_ and the names are back at zero and a later call tries
    // again.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        release();
        return false;
    }
    size_ = size;
    return true;
}

void SceneTarget::present(const PixelRect& from, const PixelRect& to, glm::ivec2 window_size, bool smooth) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(to.x, to.y, to.w, to.h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.use();
    const glm::vec2 size(size_);
    // Offset and extent as shares of the target: the left half of a 640 by 360 target gives (0, 0,
    // 0.5, 1).
    program_.set("u_from", Vec4(glm::vec2(from.x, from.y) / size, glm::vec2(from.w, from.h) / size));
    program_.set("u_view", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    // Set before each draw because the default minifying filter expects mipmaps, which this
    // texture lacks.
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindVertexArray(vertex_array_);
    // The corners are (0,0), (2,0) and (0,2); clipping cuts the triangle to the viewport, where
    // they run from 0 to 1.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glViewport(0, 0, window_size.x, window_size.y);
}

}  // namespace bc::front
