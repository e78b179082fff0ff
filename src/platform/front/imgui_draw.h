#pragma once

#include <imgui.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/engine/math.h"
#include "platform/front/font_set.h"
#include "platform/front/texture_cache.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"

namespace bc {
class Button;
class Dropdown;
class Image;
class Slider;
class Widget;
class Ui;
class World;
struct GuiItem;
struct PlacedWidget;
}  // namespace bc

namespace bc::front {

class Window;

// Draws the interface with Dear ImGui's draw lists: the widget layout on the background list,
// the immediate-mode Gui's calls over it on the foreground list, both mapped from the 1280x800
// design space onto the window as the Ui maps touches. Owns the ImGui context and its SDL and
// OpenGL backends.
class ImGuiDraw {
public:
    ImGuiDraw(Window& window, std::ostream& err);
    ~ImGuiDraw();
    ImGuiDraw(const ImGuiDraw&) = delete;
    ImGuiDraw& operator=(const ImGuiDraw&) = delete;

    // Draws this frame's widgets and Gui over whatever the renderer drew.
    void draw(World& world);

private:
    // Where one frame's drawing lands: the Ui's mapping and the window's height, since ImGui
    // counts y down from the top and the Ui counts it up from the bottom.
    struct Frame {
        const Ui* ui;
        float window_height;
        float scale;
        ImVec2 to_window(Vec2 design_point) const;
        ImVec2 min(const Rect& r) const { return to_window({r.x, r.y}); }
        ImVec2 max(const Rect& r) const { return to_window({r.x + r.w, r.y + r.h}); }
    };

    void draw_widget(ImDrawList& list, const Frame& frame, const PlacedWidget& placed);
    void draw_image(ImDrawList& list, const Frame& frame, const Image& image, const Rect& rect);
    // A picture turned counter-clockwise by `turn` radians about its centre.
    void draw_turned(ImDrawList& list, ImTextureID texture, ImVec2 min, ImVec2 max, float turn, ImU32 colour);
    // A plain rounded rectangle of the colour: panels, bars and backings.
    void draw_panel(ImDrawList& list, const Frame& frame, const Vec4& colour, const Rect& rect);
    void draw_button(ImDrawList& list, const Frame& frame, const Button& button, const Rect& rect);
    void draw_text(ImDrawList& list, const Frame& frame, const Text& text, const Rect& rect);
    void draw_slider(ImDrawList& list, const Frame& frame, const Slider& slider, const Rect& rect);
    void draw_dropdown(ImDrawList& list, const Frame& frame, const Dropdown& dropdown, const Rect& rect);
    void draw_dropdown_list(ImDrawList& list, const Frame& frame, const Dropdown& dropdown);
    void draw_gui_item(ImDrawList& list, const Frame& frame, const GuiItem& item);
    void draw_label(ImDrawList& list, const Frame& frame, std::string_view text, float design_size, const Rect& rect,
                    TextAnchor anchor, const Vec4& colour);
    void draw_picture(ImDrawList& list, const std::shared_ptr<Picture>& picture, ImVec2 min, ImVec2 max, ImU32 colour);
    ImTextureID white_texture() const;

    std::unique_ptr<FontSet> fonts_;
    TextureCache textures_;
    std::vector<const Dropdown*> open_dropdowns_;
};

}  // namespace bc::front
