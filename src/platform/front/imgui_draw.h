#pragma once

#include <imgui.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/engine/math.h"
#include "platform/front/font_set.h"
#include "platform/front/imgui_renderer.h"
#include "platform/front/pixel_rect.h"
#include "platform/front/texture_cache.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"

namespace bc {
class Button;
class Dropdown;
class Image;
class InputField;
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
// design space onto the window as the Ui maps touches. Owns the ImGui context, its SDL backend
// and the renderer of its draw data.
class ImGuiDraw {
public:
    ImGuiDraw(Window& window, std::ostream& err);
    ~ImGuiDraw();
    ImGuiDraw(const ImGuiDraw&) = delete;
    ImGuiDraw& operator=(const ImGuiDraw&) = delete;

    // Starts the interface of a frame with its widget layout, before the 3D view is drawn.
    void begin(World& world);
    // The part of the framebuffer that the opaque panels laid out by begin() leave visible:
    // all the 3D view needs to draw.
    const PixelRect& visible_area() const { return visible_; }
    // Adds this frame's Gui over the widgets and draws the whole interface over the 3D view.
    void finish(World& world);
    // Paints and uploads the pictures of every image in the world, shown or not (the scope's
    // overlay shows only once the scope is up), so no frame of the scene stalls on them.
    void prepare(World& world);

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
    // `clipped`: the widget is cut to a scroll view, so it hides nothing beyond it for sure.
    void draw_image(ImDrawList& list, const Frame& frame, const Image& image, const Rect& rect, bool clipped);
    // A picture turned counter-clockwise by `turn` radians about its centre.
    void draw_turned(ImDrawList& list, ImTextureID texture, ImVec2 min, ImVec2 max, float turn, ImU32 colour);
    // A picture upright in the box, run by run: clear runs left out, solid ones plain.
    void draw_tiled(ImDrawList& list, const Picture& picture, const PictureTexture& texture, ImVec2 min, ImVec2 max,
                    const Vec4& tint);
    // A plain rounded rectangle of the colour: panels, bars and backings.
    void draw_panel(ImDrawList& list, const Frame& frame, const Vec4& colour, const Rect& rect, bool clipped);
    void draw_button(ImDrawList& list, const Frame& frame, const Button& button, const Rect& rect);
    void draw_text(ImDrawList& list, const Frame& frame, const Text& text, const Rect& rect);
    void draw_slider(ImDrawList& list, const Frame& frame, const Slider& slider, const Rect& rect);
    void draw_dropdown(ImDrawList& list, const Frame& frame, const Dropdown& dropdown, const Rect& rect);
    void draw_dropdown_list(ImDrawList& list, const Frame& frame, const Dropdown& dropdown);
    // The picture of option `index`, when it has one, at `x` of the row; returns how
    // far the option's text moves right for it.
    float draw_option_picture(ImDrawList& list, const Frame& frame, const Dropdown& dropdown, int index, const Rect& row,
                              float x, float alpha);
    // The box, the text (its end when it runs past the box) or the placeholder, and the caret.
    void draw_input_field(ImDrawList& list, const Frame& frame, const InputField& field, const Rect& rect);
    void draw_gui_item(ImDrawList& list, const Frame& frame, const GuiItem& item);
    void draw_label(ImDrawList& list, const Frame& frame, std::string_view text, float design_size, const Rect& rect,
                    TextAnchor anchor, const Vec4& colour);
    void draw_picture(ImDrawList& list, const std::shared_ptr<Picture>& picture, ImVec2 min, ImVec2 max,
                      const Vec4& tint);
    // Notes a plain panel of full opacity, which hides the 3D view beneath it.
    void note_cover(const ImVec2& min, const ImVec2& max);

    // The ImGui context, made before and destroyed after every part that uses it.
    struct Context {
        Context();
        ~Context();
        Context(const Context&) = delete;
        Context& operator=(const Context&) = delete;
    };

    Context context_;
    Window& window_;
    FontSet fonts_;
    ImGuiRenderer renderer_;
    TextureCache textures_;
    std::vector<const Dropdown*> open_dropdowns_;
    std::vector<PixelRect> covers_;
    PixelRect visible_;
};

}  // namespace bc::front
