/*
 * Turns ImGui's finished draw data into OpenGL calls. The constructor builds two shader programs
 * and one vertex array with its vertex and index buffers, which every draw list then refills in
 * turn. upload_fonts() puts the glyph atlas in a texture and stores its name in the atlas, and
 * must run before text can be drawn. render() sets the shared state once, then walks the commands
 * in order, choosing for each the textured program or, when its texture id is plain(), the one
 * that samples nothing. All of it needs a current GL context.
 */
#include "platform/front/imgui_renderer.h"

#include <cstdint>

namespace bc::front {

namespace {

// The locations 0, 1 and 2 must match the attribute indices set up in the constructor. Both
// programs share this stage.
constexpr const char* vertex_source = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

constexpr const char* textured_source = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 out_color;
void main() {
    out_color = v_color * texture(u_texture, v_uv);
}
)";

constexpr const char* plain_source = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
out vec4 out_color;
void main() {
    out_color = v_color;
}
)";

// Only the address of this byte counts, as an id that stands for no texture; its value is never
// read.
const char plain_tag = 0;

// Undoes the cast in upload_fonts(): an id is the GL texture name itself held in a pointer, not
// something to dereference. plain() has to be tested for first, since it is a real address.
GLuint gl_texture(ImTextureID id) { return static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(id)); }

}  // namespace

ImTextureID ImGuiRenderer::plain() { return const_cast<char*>(&plain_tag); }

// An ImGui context must already exist, because the body writes to ImGui's IO.
ImGuiRenderer::ImGuiRenderer() : textured_(vertex_source, textured_source), plain_(vertex_source, plain_source) {
    glGenVertexArrays(1, &vertex_array_);
    glGenBuffers(1, &vertex_buffer_);
    glGenBuffers(1, &index_buffer_);
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
    glEnableVertexAttribArray(0);
    // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so the vertex
    // buffer has to be bound before these.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the packed colour bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "brindlecrest";
    // Lets ImGui put more than 65,536 vertices in one list with 16-bit indices. It relies on
    // render() applying each command's VtxOffset.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

ImGuiRenderer::~ImGuiRenderer() {
    glDeleteTextures(1, &font_texture_);
    glDeleteBuffers(1, &index_buffer_);
    glDeleteBuffers(1, &vertex_buffer_);
    glDeleteVertexArrays(1, &vertex_array_);
}

void ImGuiRenderer::upload_fonts(ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    // Drops the texture of an earlier upload, so the atlas can be uploaded again without leaking
    // it.
    glDeleteTextures(1, &font_texture_);
    glGenTextures(1, &font_texture_);
    glBindTexture(GL_TEXTURE_2D, font_texture_);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The one channel reads as white of that coverage, as ImGui's RGBA atlas would.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // Rows are packed at one byte a pixel. Under the default alignment of 4, a width such as 510
    // would be read as 512 bytes a row and skew the glyphs.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(font_texture_)));
    // Frees the atlas's own copy of the pixels, so `pixels` is not valid past this point.
    atlas.ClearTexData();
}

// Also run again in mid-frame when a draw list asks for a reset, so it must set everything the
// draw loop relies on, buffer bindings included.
void ImGuiRenderer::set_state(const ImDrawData& data, int framebuffer_width, int framebuffer_height) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that it builds up as coverage: 0.5 drawn over an opaque 1.0
    // gives 0.5 + 1.0 * 0.5 = 1.0, where GL_SRC_ALPHA would give 0.75 and leave the framebuffer
    // partly transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebuffer_width, framebuffer_height);
    const float l = data.DisplayPos.x;
    const float r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y;
    const float b = data.DisplayPos.y + data.DisplaySize.y;
    // An orthographic projection that turns y over. With a display of 1280x800 at the origin, x
    // runs from 0 to 1280 as -1 to 1, while y = 0 becomes 1 (the top) and y = 800 becomes -1.
    const Mat4 projection(2.0f / (r - l), 0.0f, 0.0f, 0.0f, 0.0f, 2.0f / (t - b), 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f,
                          (r + l) / (l - r), (t + b) / (b - t), 0.0f, 1.0f);
    for (GlProgram* program : {&textured_, &plain_}) {
        program->use();
        program->set("u_projection", projection);
    }
    textured_.set("u_texture", 0);
    glActiveTexture(GL_TEXTURE0);
    // The index buffer is part of the vertex array; the vertex buffer binding is not.
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
}

void ImGuiRenderer::render(const ImDrawData& data) {
    const int width = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
    const int height = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
    // A window with no area, as when minimised, draws nothing and leaves the GL state untouched.
    if (width <= 0 || height <= 0) return;
    set_state(data, width, height);
    const ImVec2 origin = data.DisplayPos;
    const ImVec2 scale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Replaces the whole contents for each list, through the bindings made by set_state().
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list.IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // This value is a marker, not a function, and calling it would crash. Lists place
                // it after a callback that changed GL state.
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState) {
                    set_state(data, width, height);
                } else {
                    cmd.UserCallback(&list, &cmd);
                }
                continue;
            }
            // Clip rectangles come in display coordinates; the origin is taken off and the rest
            // scaled to framebuffer pixels.
            const ImVec2 clip_min((cmd.ClipRect.x - origin.x) * scale.x, (cmd.ClipRect.y - origin.y) * scale.y);
            const ImVec2 clip_max((cmd.ClipRect.z - origin.x) * scale.x, (cmd.ClipRect.w - origin.y) * scale.y);
            // An empty clip would draw nothing, and an inverted one would give glScissor a
            // negative size, which is a GL error.
            if (clip_max.x <= clip_min.x || clip_max.y <= clip_min.y || cmd.ElemCount == 0) continue;
            // GL measures the scissor box from the bottom left, so its lower edge comes from
            // clip_max.y: in a framebuffer 720 high, a clip from y = 100 to 300 starts at 420 and
            // is 200 high.
            glScissor(static_cast<int>(clip_min.x), static_cast<int>(static_cast<float>(height) - clip_max.y),
                      static_cast<int>(clip_max.x - clip_min.x), static_cast<int>(clip_max.y - clip_min.y));
            if (cmd.GetTexID() == plain()) {
                plain_.use();
            } else {
                textured_.use();
                glBindTexture(GL_TEXTURE_2D, gl_texture(cmd.GetTexID()));
            }
            // The index offset is in bytes: IdxOffset 300 with 2-byte indices starts at byte 600.
            // VtxOffset is added to every index fetched.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(cmd.VtxOffset));
        }
    }
    // Depth testing and face culling stay off after this, so a later pass that needs them has to
    // enable them itself.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

}  // namespace bc::front
