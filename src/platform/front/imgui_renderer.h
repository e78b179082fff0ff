#pragma once

#include <imgui.h>

#include "platform/front/gl_program.h"

namespace bc::front {

// Draws ImGui's draw data with OpenGL, made for a software renderer: shapes drawn with the
// plain() texture id take their vertex colours alone, with no texture lookup per pixel, and the
// font atlas is one alpha channel (a quarter of ImGui's RGBA atlas). Any other texture id is a
// GL texture of RGBA pictures. Needs the window's context current.
class ImGuiRenderer {
public:
    // The texture id of untextured shapes.
    static ImTextureID plain();

    ImGuiRenderer();
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    // Uploads the built atlas as the font texture, replacing any before, and frees ImGui's copy
    // of its pixels.
    void upload_fonts(ImFontAtlas& atlas);
    void render(const ImDrawData& data);

private:
    void set_state(const ImDrawData& data, int framebuffer_width, int framebuffer_height);

    GlProgram textured_;
    GlProgram plain_;
    GLuint vertex_array_ = 0;
    GLuint vertex_buffer_ = 0;
    GLuint index_buffer_ = 0;
    GLuint font_texture_ = 0;
};

}  // namespace bc::front
