/*
 * Draws the game's widgets and GUI items through ImGui's draw lists, using ImGui as a painter of
 * shapes and text. In a frame, begin() refreshes the font texture if needed, opens the ImGui
 * frame, draws the laid-out widgets and works out what part of the framebuffer the opaque panels
 * leave visible; finish() then adds the GUI items on top and renders. The two must be called in
 * that order, as a pair. Rects arrive in design units and pass through a Frame to become window
 * coordinates, while the textures, the fonts and the list of covers are shared by the drawing
 * methods.
 */
#include "platform/front/imgui_draw.h"

#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

#include "platform/engine/world.h"
#include "platform/front/text_block.h"
#include "platform/front/uncovered_area.h"
#include "platform/front/window.h"
#include "platform/input/device.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/gui.h"
#include "platform/services/right_to_left.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace bc::front {

namespace {

// Text sizes, in design units, of interface parts that carry no size of their own.
constexpr float gui_font_size = 18.0f;
constexpr float dropdown_font_share = 0.5f;  // of the dropdown's height

ImU32 to_u32(const Vec4& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                                 std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

// GL names are integers and ImGui's handle is a pointer, so the name is widened to pointer size
// first.
ImTextureID texture_id(GLuint texture) { return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)); }

ImVec2 lerp(ImVec2 a, ImVec2 b, ImVec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// The part of a picture (or plain rect) swept clockwise from twelve o'clock through
// `amount` of a full turn, as a fan of triangles from the centre to the rect's edge. The
// corners the sweep passes are points of the fan, so its outline follows the rect exactly.
void radial_fill(ImDrawList& list, ImVec2 min, ImVec2 max, ImVec2 uv_min, ImVec2 uv_max, float amount, ImU32 colour) {
    const float sweep = amount * 2.0f * std::numbers::pi_v<float>;
    const ImVec2 half{(max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f};
    if (sweep <= 0.0f || half.x <= 0.0f || half.y <= 0.0f) return;
    // The angle from twelve o'clock to the top right corner; the other three corners follow by
    // symmetry. On a square it is 45 degrees, so an amount of 0.5 sweeps 180 degrees and passes
    // the corners at 45 and 135, giving the angles 0, 45, 135, 180 and three triangles.
    const float corner = std::atan2(half.x, half.y);
    const float pi = std::numbers::pi_v<float>;
    std::vector<float> angles = {0.0f};
    for (float a : {corner, pi - corner, pi + corner, 2.0f * pi - corner}) {
        if (a < sweep) angles.push_back(a);
    }
    angles.push_back(sweep);

    const ImVec2 centre{min.x + half.x, min.y + half.y};
    auto edge_point = [&](float angle) {
        const float dx = std::sin(angle);
        const float dy = -std::cos(angle);
        const float tx = std::abs(dx) > 1e-6f ? half.x / std::abs(dx) : 1e9f;
        const float ty = std::abs(dy) > 1e-6f ? half.y / std::abs(dy) : 1e9f;
        const float t = std::min(tx, ty);
        return ImVec2(centre.x + dx * t, centre.y + dy * t);
    };
    auto uv_of = [&](ImVec2 p) {
        return lerp(uv_min, uv_max, ImVec2((p.x - min.x) / (max.x - min.x), (p.y - min.y) / (max.y - min.y)));
    };
    const int triangles = static_cast<int>(angles.size()) - 1;
    // PrimVtx writes one index and one vertex, so three of both are reserved for each triangle.
    // The reserved amount must match what the loop writes.
    list.PrimReserve(triangles * 3, triangles * 3);
    for (int i = 0; i < triangles; ++i) {
        const ImVec2 a = edge_point(angles[static_cast<std::size_t>(i)]);
        const ImVec2 b = edge_point(angles[static_cast<std::size_t>(i) + 1]);
        list.PrimVtx(centre, uv_of(centre), colour);
        list.PrimVtx(a, uv_of(a), colour);
        list.PrimVtx(b, uv_of(b), colour);
    }
}

// Corner radius of panels and buttons: a fixed look that never turns a small one into a pill.
float corner_radius(const ImVec2& min, const ImVec2& max, float scale, float design_radius) {
    // With a design radius of 10 at scale 2, a large panel gets 20, but one 40 high is held to 0.3
    // * 40 = 12.
    return std::min(design_radius * scale, 0.3f * std::min(max.x - min.x, max.y - min.y));
}

Vec4 shaded(const Vec4& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// Light text gets a dark ring so it reads over a bright sky; dark text sits on light widgets
// and needs none.
ImU32 outline_for(const Vec4& colour) {
    const float luminance = 0.299f * colour.r + 0.587f * colour.g + 0.114f * colour.b;
    // Zero is a fully transparent colour, meaning no ring. White has luminance 1 and gets one; mid
    // grey at 0.5 does not.
    if (luminance < 0.55f) return 0;
    // The ring fades along with the text, at 60% of its opacity.
    return to_u32(Vec4(0.0f, 0.0f, 0.0f, 0.6f * std::clamp(colour.a, 0.0f, 1.0f)));
}

// The turn of a widget's own object about the screen's normal, counter-clockwise, in radians.
float screen_turn(const Widget& widget) {
    return glm::radians(widget.object().transform().local_euler_angles().z);
}

}  // namespace

ImVec2 ImGuiDraw::Frame::to_window(Vec2 design_point) const {
    // The screen point counts y up from the bottom, ImGui counts it down from the top: in a window
    // 720 high, a screen y of 700 becomes 20.
    const Vec2 s = ui->to_screen(design_point);
    return {s.x, window_height - s.y};
}

ImGuiDraw::Context::Context() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from reading or writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // ImGui only draws here; the game reads the mouse through its own input, so ImGui must not
    // change the cursor either.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    // Lines are drawn as shapes with soft edges, not from the font atlas, so that untextured
    // drawing can hold them.
    ImGui::GetStyle().AntiAliasedLinesUseTex = false;
}

ImGuiDraw::Context::~Context() { ImGui::DestroyContext(); }

ImGuiDraw::ImGuiDraw(Window& window, std::ostream& err) : window_(window), fonts_(err) {
    // The font set has already filled the atlas in its own constructor. begin() uploads again only
    // after a rebuild, so the first texture must be sent here.
    renderer_.upload_fonts(*ImGui::GetIO().Fonts);
    if (!ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.gl_context())) {
        throw std::runtime_error("cannot start the interface drawing");
    }
}

// Runs only if the constructor finished, so the shutdown pairs with a successful start of the SDL
// backend.
ImGuiDraw::~ImGuiDraw() { ImGui_ImplSDL2_Shutdown(); }

void ImGuiDraw::prepare(World& world) {
    textures_.collect();
    // Walks inactive objects as well, so the pictures of hidden parts of the interface are
    // requested before those parts are first shown.
    for (const auto& object : world.objects()) {
        for (const Image* image : object->get_all<Image>()) textures_.get(image->picture);
    }
}

void ImGuiDraw::begin(World& world) {
    textures_.collect();
    // The atlas must not change while an ImGui frame is open, so this comes before NewFrame().
    // Characters noted while drawing one frame therefore enter the atlas at the start of the next.
    if (fonts_.rebuild()) renderer_.upload_fonts(*ImGui::GetIO().Fonts);
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    Ui& ui = world.system<Ui>();
    const Frame frame{&ui, static_cast<float>(world.system<Device>().screen_height), ui.scale()};
    ImDrawList& back = *ImGui::GetBackgroundDrawList();
    // Shapes draw untextured; text and pictures push their own textures.
    back.PushTextureID(ImGuiRenderer::plain());
    // Both lists are filled again by the draw calls below. The dropdown pointers are used only
    // within this call, before a widget could go away.
    open_dropdowns_.clear();
    covers_.clear();
    // Widgets are painted in layout order, so a later one lies over an earlier one.
    for (const PlacedWidget& placed : ui.layout()) draw_widget(back, frame, placed);
    // An open dropdown's list lies over every widget.
    for (const Dropdown* dropdown : open_dropdowns_) draw_dropdown_list(back, frame, *dropdown);
    back.PopTextureID();
    const glm::ivec2 size = window_.drawable_size();
    // Uses framebuffer pixels counted from the bottom left, the same space note_cover() stores its
    // rects in.
    visible_ = uncovered_area({0, 0, size.x, size.y}, covers_);
}

void ImGuiDraw::finish(World& world) {
    Ui& ui = world.system<Ui>();
    const Frame frame{&ui, static_cast<float>(world.system<Device>().screen_height), ui.scale()};
    // ImGui paints the foreground list after the background one, which puts the GUI items above
    // the widgets and open dropdown lists that begin() drew.
    ImDrawList& front = *ImGui::GetForegroundDrawList();
    front.PushTextureID(ImGuiRenderer::plain());
    for (const GuiItem& item : ui.gui().items()) draw_gui_item(front, frame, item);
    front.PopTextureID();
    // Closes the frame that begin() opened and makes the draw data valid, so nothing may be added
    // to the lists after it.
    ImGui::Render();
    renderer_.render(*ImGui::GetDrawData());
}

void ImGuiDraw::note_cover(const ImVec2& min, const ImVec2& max) {
    // Window points to framebuffer pixels, with y turned to count from the bottom.
    const glm::ivec2 window = window_.size();
    const glm::ivec2 pixels = window_.drawable_size();
    // A window without size has no pixels to cover and would divide by zero below.
    if (window.x <= 0 || window.y <= 0) return;
    const float sx = static_cast<float>(pixels.x) / static_cast<float>(window.x);
    const float sy = static_cast<float>(pixels.y) / static_cast<float>(window.y);
    // Rounded inwards, so a cover never hides a pixel it only partly covers.
    const int left = static_cast<int>(std::ceil(min.x * sx));
    const int right = static_cast<int>(std::floor(max.x * sx));
    // For a window of 800 by 600 points on 1600 by 1200 pixels, a panel from (0, 0) to (800, 100)
    // gives left 0, right 1600, bottom 1200 - 200 = 1000 and top 1200, so the stored cover is {0,
    // 1000, 1600, 200}.
    const int bottom = static_cast<int>(std::ceil(static_cast<float>(pixels.y) - max.y * sy));
    const int top = static_cast<int>(std::floor(static_cast<float>(pixels.y) - min.y * sy));
    covers_.push_back({left, bottom, right - left, top - bottom});
}

void ImGuiDraw::draw_widget(ImDrawList& list, const Frame& frame, const PlacedWidget& placed) {
    // The last argument intersects this clip with the one already in force. The push must be
    // matched by the pop at the end, under the same condition.
    if (placed.clip) list.PushClipRect(frame.min(*placed.clip), frame.max(*placed.clip), true);
    const Widget& w = *placed.widget;
    // The first matching type decides how the widget is drawn, and a widget of another type draws
    // nothing. Images and scroll views are also told whether they are clipped, because a clipped
    // panel may show only partly and so must not count as a cover.
    if (const auto* image = dynamic_cast<const Image*>(&w)) {
        draw_image(list, frame, *image, placed.rect, placed.clip.has_value());
    } else if (const auto* button = dynamic_cast<const Button*>(&w)) {
        draw_button(list, frame, *button, placed.rect);
    } else if (const auto* text = dynamic_cast<const Text*>(&w)) {
        draw_text(list, frame, *text, placed.rect);
    } else if (const auto* slider = dynamic_cast<const Slider*>(&w)) {
        draw_slider(list, frame, *slider, placed.rect);
    } else if (const auto* dropdown = dynamic_cast<const Dropdown*>(&w)) {
        draw_dropdown(list, frame, *dropdown, placed.rect);
    } else if (const auto* field = dynamic_cast<const InputField*>(&w)) {
        draw_input_field(list, frame, *field, placed.rect);
    } else if (dynamic_cast<const ScrollView*>(&w)) {
        // A scroll view contributes just its backdrop here.
        draw_panel(list, frame, w.colour, placed.rect, placed.clip.has_value());
    }
    if (placed.clip) list.PopClipRect();
}

void ImGuiDraw::draw_image(ImDrawList& list, const Frame& frame, const Image& image, const Rect& rect, bool clipped) {
    Colour colour = image.colour;
    // This is the other half of draw_button(), which draws nothing for a button that sits on an
    // image: the image takes on the button's state colour instead.
    if (const Button* button = image.object().get<Button>(); button && button->visible()) colour *= button->state_tint();
    if (colour.a <= 0.0f) return;
    const PictureTexture* picture = textures_.get(image.picture);
    const float amount = image.fill_amount();
    if (!picture && image.fill_method != FillMethod::Radial360) {
        // A plain image is a panel or a bar: rounded, and cut short from the right when filled.
        Rect shown = rect;
        // A fill of 0.25 on a bar 200 wide leaves the left 50. An amount of 0 leaves no width, and
        // the panel is skipped.
        if (image.fill_method == FillMethod::Horizontal) shown.w *= amount;
        if (shown.w > 0.0f) draw_panel(list, frame, colour, shown, clipped);
        return;
    }
    // Without a picture only a radial fill gets this far, and it is drawn in the plain colour. The
    // other two cases below can therefore rely on the picture being there.
    const ImTextureID texture = picture ? texture_id(picture->texture) : ImGuiRenderer::plain();
    ImVec2 min = frame.min(rect);
    ImVec2 max = frame.max(rect);
    const ImU32 c = to_u32(colour);
    switch (image.fill_method) {
        case FillMethod::None:
            // The runs of draw_tiled() are upright rects, so a turned picture is drawn whole as
            // one textured quad. Turns under 1e-4 radians count as none.
            if (const float turn = screen_turn(image); std::abs(turn) >= 1e-4f) {
                draw_turned(list, texture, min, max, turn, c);
            } else {
                draw_tiled(list, *image.picture, *picture, min, max, colour);
            }
            break;
        case FillMethod::Horizontal:
            if (amount <= 0.0f) break;
            // The rect and the texture range are cut by the same share, so the picture is cropped
            // and not squeezed.
            max.x = min.x + (max.x - min.x) * amount;
            list.AddImage(texture, min, max, {0.0f, 0.0f}, {amount, 1.0f}, c);
            break;
        case FillMethod::Radial360:
            // radial_fill() writes bare vertices, which sample whichever texture is on top of the
            // stack, so the right one has to be pushed around it.
            list.PushTextureID(texture);
            radial_fill(list, min, max, {0.0f, 0.0f}, {1.0f, 1.0f}, amount, c);
            list.PopTextureID();
            break;
    }
}

void ImGuiDraw::draw_tiled(ImDrawList& list, const Picture& picture, const PictureTexture& texture, ImVec2 min,
                           ImVec2 max, const Vec4& tint) {
    // Window units for one picture pixel. A picture 64 wide drawn 128 wide gives 2, so a run at x
    // 16 with width 32 spans 32 to 96 from the left edge.
    const float sx = (max.x - min.x) / static_cast<float>(picture.width());
    const float sy = (max.y - min.y) / static_cast<float>(picture.height());
    const auto corners = [&](const PictureTiles::Run& run) {
        return std::pair{ImVec2(min.x + static_cast<float>(run.x) * sx, min.y + static_cast<float>(run.y) * sy),
                         ImVec2(min.x + static_cast<float>(run.x + run.w) * sx, min.y + static_cast<float>(run.y + run.h) * sy)};
    };
    // The runs never overlap, so all the plain ones go in one draw and the sampled ones in another.
    list.PushTextureID(ImGuiRenderer::plain());
    for (const PictureTiles::Run& run : texture.tiles.runs) {
        // Runs of one colour need no texture, and the second pass samples just the mixed ones. A
        // run of neither kind is drawn by neither pass.
        if (run.kind != PictureTiles::Kind::Solid) continue;
        const auto [a, b] = corners(run);
        // A solid run carries its colour as bytes, so the tint that the sampled runs get through
        // their vertex colour is multiplied in here.
        const Vec4 own{run.rgba[0] / 255.0f, run.rgba[1] / 255.0f, run.rgba[2] / 255.0f, run.rgba[3] / 255.0f};
        list.AddRectFilled(a, b, to_u32(own * tint));
    }
    list.PopTextureID();
    list.PushTextureID(texture_id(texture.texture));
    const ImU32 colour = to_u32(tint);
    for (const PictureTiles::Run& run : texture.tiles.runs) {
        if (run.kind != PictureTiles::Kind::Mixed) continue;
        const auto [a, b] = corners(run);
        const ImVec2 uv_a{static_cast<float>(run.x) / static_cast<float>(picture.width()),
                          static_cast<float>(run.y) / static_cast<float>(picture.height())};
        const ImVec2 uv_b{static_cast<float>(run.x + run.w) / static_cast<float>(picture.width()),
                          static_cast<float>(run.y + run.h) / static_cast<float>(picture.height())};
        // One quad is six indices and four vertices, exactly what PrimRectUV writes.
        list.PrimReserve(6, 4);
        list.PrimRectUV(a, b, uv_a, uv_b, colour);
    }
    list.PopTextureID();
}

void ImGuiDraw::draw_turned(ImDrawList& list, ImTextureID texture, ImVec2 min, ImVec2 max, float turn, ImU32 colour) {
    // Counter-clockwise on the screen, whose y runs down.
    const ImVec2 centre{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    auto corner = [&](float x, float y) {
        const float dx = x - centre.x;
        const float dy = y - centre.y;
        // With a quarter turn, c is 0 and s is 1, so the top right corner at (50, -50) from the
        // centre goes to (-50, -50), the top left. The texture corners keep their order, so the
        // picture turns along with the quad.
        return ImVec2(centre.x + dx * c + dy * s, centre.y - dx * s + dy * c);
    };
    list.AddImageQuad(texture, corner(min.x, min.y), corner(max.x, min.y), corner(max.x, max.y), corner(min.x, max.y),
                      {0, 0}, {1, 0}, {1, 1}, {0, 1}, colour);
}

void ImGuiDraw::draw_panel(ImDrawList& list, const Frame& frame, const Vec4& colour, const Rect& rect, bool clipped) {
    if (colour.a <= 0.0f) return;
    const ImVec2 min = frame.min(rect);
    const ImVec2 max = frame.max(rect);
    // Backdrops and masks reach the edge of the design space and meet what lies beyond it, so
    // only panels that float inside it get round corners.
    const bool floating =
        rect.x > 0.0f && rect.y > 0.0f && rect.x + rect.w < Ui::design_width && rect.y + rect.h < Ui::design_height;
    list.AddRectFilled(min, max, to_u32(colour), floating ? corner_radius(min, max, frame.scale, 10.0f) : 0.0f);
    // Only a square, unclipped and fully opaque panel hides what lies behind its whole rect. Round
    // corners, a clip or some transparency would let part of it show, so those are not noted as
    // covers.
    if (!floating && !clipped && colour.a >= 1.0f) note_cover(min, max);
}

void ImGuiDraw::draw_button(ImDrawList& list, const Frame& frame, const Button& button, const Rect& rect) {
    // A button on an image tints that image; a bare one draws itself.
    if (button.object().get<Image>()) return;
    const Vec4 face = button.tint();
    if (face.a <= 0.0f) return;
    const bool held = button.pressed();
    // Held, the face sinks onto its shadow and loses its shine.
    const float drop = 3.0f * frame.scale;
    const ImVec2 min = frame.min(rect);
    const ImVec2 max = frame.max(rect);
    const float r = corner_radius(min, max, frame.scale, 14.0f);
    // Held, the face moves down by exactly the shadow's offset and lands on the shadow's own rect.
    // The shadow is drawn first so that the face covers it.
    const float sink = held ? drop : 0.0f;
    const ImVec2 face_min{min.x, min.y + sink};
    const ImVec2 face_max{max.x, max.y + sink};
    list.AddRectFilled({min.x, min.y + drop}, {max.x, max.y + drop}, to_u32(Vec4(0.0f, 0.0f, 0.0f, 0.35f * face.a)), r);
    list.AddRectFilled(face_min, face_max, to_u32(held ? shaded(face, 0.8f) : face), r);
    if (!held) {
        // The shine takes the top 45% of the face. Its lower edge runs across the middle, so only
        // its top corners are rounded.
        const ImVec2 shine_max{face_max.x, face_min.y + (face_max.y - face_min.y) * 0.45f};
        list.AddRectFilled(face_min, shine_max, to_u32(Vec4(1.0f, 1.0f, 1.0f, 0.12f * face.a)), r,
                           ImDrawFlags_RoundCornersTop);
    }
    list.AddRect(face_min, face_max, to_u32(Vec4(0.0f, 0.0f, 0.0f, 0.45f * face.a)), r, 0, std::max(1.0f, frame.scale));
}

void ImGuiDraw::draw_text(ImDrawList& list, const Frame& frame, const Text& text, const Rect& rect) {
    draw_label(list, frame, text.text, static_cast<float>(text.font_size), rect, text.alignment, text.colour);
}

void ImGuiDraw::draw_label(ImDrawList& list, const Frame& frame, std::string_view text, float design_size,
                           const Rect& rect, TextAnchor anchor, const Vec4& colour) {
    const float pixels = design_size * frame.scale;
    // Noting comes first, but it only queues missing characters for the next rebuild; this frame
    // is drawn with the atlas as it stands. As for the size, 18 units at scale 1.5 make 27, for
    // which the bake at 24 is too small and the one at 32 is picked.
    fonts_.note(text);
    draw_text_block(list, *fonts_.pick(pixels), pixels, text, frame.min(rect), frame.max(rect), anchor, to_u32(colour),
                    outline_for(colour));
}

void ImGuiDraw::draw_slider(ImDrawList& list, const Frame& frame, const Slider& slider, const Rect& rect) {
    const bool horizontal =
        slider.direction == Slider::Direction::LeftToRight || slider.direction == Slider::Direction::RightToLeft;
    // Window y grows downwards, so a slider that rises from the bottom counts as reversed, like
    // one that runs from the right.
    const bool reversed =
        slider.direction == Slider::Direction::RightToLeft || slider.direction == Slider::Direction::BottomToTop;
    const ImVec2 min = frame.min(rect);
    const ImVec2 max = frame.max(rect);
    // The handle's place as a share from the left or top. A bottom-to-top slider at 0.25 gives
    // 0.75, three quarters of the way down.
    const float t = reversed ? 1.0f - slider.normalized_value() : slider.normalized_value();
    // The size across the direction of travel; the track, the handle and its dot are all shares of
    // it.
    const float thickness = (horizontal ? max.y - min.y : max.x - min.x);
    const float track = thickness * 0.3f;
    const ImVec2 centre{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    const ImVec2 track_min = horizontal ? ImVec2(min.x, centre.y - track * 0.5f) : ImVec2(centre.x - track * 0.5f, min.y);
    const ImVec2 track_max = horizontal ? ImVec2(max.x, centre.y + track * 0.5f) : ImVec2(centre.x + track * 0.5f, max.y);
    const ImVec2 handle = horizontal ? ImVec2(min.x + (max.x - min.x) * t, centre.y)
                                     : ImVec2(centre.x, min.y + (max.y - min.y) * t);
    // A slider that cannot be used turns greyer and half as opaque. The other parts take their
    // opacity from this colour, so they fade with it.
    const Vec4 c = slider.colour * (slider.interactable ? Vec4(1.0f) : Vec4(0.78f, 0.78f, 0.78f, 0.5f));
    list.AddRectFilled(track_min, track_max, to_u32(Vec4(0.32f, 0.33f, 0.36f, 0.85f * c.a)), track * 0.5f);
    list.AddRect(track_min, track_max, to_u32(Vec4(0.0f, 0.0f, 0.0f, 0.5f * c.a)), track * 0.5f);
    // The filled part runs from the end the minimum sits at up to the handle.
    const ImVec2 fill_min = horizontal ? ImVec2(reversed ? handle.x : track_min.x, track_min.y)
                                       : ImVec2(track_min.x, reversed ? handle.y : track_min.y);
    const ImVec2 fill_max = horizontal ? ImVec2(reversed ? track_max.x : handle.x, track_max.y)
                                       : ImVec2(track_max.x, reversed ? track_max.y : handle.y);
    list.AddRectFilled(fill_min, fill_max, to_u32(Vec4(Vec3(c) * 0.75f, c.a)), track * 0.5f);
    // Its centre travels the full length of the track, so at either end half the handle reaches
    // past it.
    list.AddCircleFilled(handle, thickness * 0.5f, to_u32(c));
    const float ring = std::max(1.0f, frame.scale * 1.5f);
    list.AddCircle(handle, thickness * 0.5f, to_u32(Vec4(0.0f, 0.0f, 0.0f, 0.5f * c.a)), 0, ring);
    list.AddCircleFilled(handle, thickness * 0.16f, to_u32(Vec4(1.0f, 1.0f, 1.0f, 0.6f * c.a)));
}

void ImGuiDraw::draw_dropdown(ImDrawList& list, const Frame& frame, const Dropdown& dropdown, const Rect& rect) {
    const ImVec2 min = frame.min(rect);
    const ImVec2 max = frame.max(rect);
    list.AddRectFilled(min, max, to_u32(dropdown.colour), 3.0f * frame.scale);
    list.AddRect(min, max, to_u32(Vec4(0.0f, 0.0f, 0.0f, 0.35f * dropdown.colour.a)), 3.0f * frame.scale);
    const float pad = rect.h * 0.25f;
    // Keeps a square as wide as the row is high free at the right for the arrow. In a rect of 200
    // by 40 the padding is 10 and the caption is 150 wide, ending at 160 where that square begins.
    Rect caption{rect.x + pad, rect.y, std::max(0.0f, rect.w - rect.h - pad), rect.h};
    // The chosen option's picture comes before its text, as in the open list.
    const float shift = draw_option_picture(list, frame, dropdown, dropdown.value(), rect, caption.x, dropdown.colour.a);
    caption.x += shift;
    // The caption gives up the width the picture took, so its right end stays clear of the arrow.
    caption.w = std::max(0.0f, caption.w - shift);
    draw_label(list, frame, dropdown.caption(), rect.h * dropdown_font_share, caption, TextAnchor::MiddleLeft,
               Vec4(0.1f, 0.1f, 0.1f, dropdown.colour.a));
    // The arrow points down while closed, up while open.
    const Vec2 c{rect.x + rect.w - rect.h * 0.5f, rect.y + rect.h * 0.5f};
    const float s = rect.h * 0.15f;
    const float flip = dropdown.is_open() ? -1.0f : 1.0f;
    list.AddTriangleFilled(frame.to_window({c.x - s, c.y - s * 0.5f * flip}), frame.to_window({c.x + s, c.y - s * 0.5f * flip}),
                           frame.to_window({c.x, c.y + s * 0.7f * flip}), to_u32(Vec4(0.2f, 0.2f, 0.2f, dropdown.colour.a)));
    // The list is left for begin() to draw once the widgets are done; drawn here, it would be
    // covered by later widgets and cut by this one's clip.
    if (dropdown.is_open()) open_dropdowns_.push_back(&dropdown);
}

void ImGuiDraw::draw_dropdown_list(ImDrawList& list, const Frame& frame, const Dropdown& dropdown) {
    const Rect whole = dropdown.list_rect();
    list.AddRectFilled(frame.min(whole), frame.max(whole), to_u32(Vec4(0.97f, 0.97f, 0.97f, 1.0f)));
    list.AddRect(frame.min(whole), frame.max(whole), to_u32(Vec4(0.0f, 0.0f, 0.0f, 0.4f)));
    const auto& options = dropdown.options();
    for (std::size_t i = 0; i < options.size(); ++i) {
        const Rect item = dropdown.item_rect(static_cast<int>(i));
        // The highlight goes down before the picture and the text, which would otherwise be hidden
        // under it.
        if (static_cast<int>(i) == dropdown.value()) {
            list.AddRectFilled(frame.min(item), frame.max(item), to_u32(Vec4(0.75f, 0.85f, 1.0f, 1.0f)));
        }
        const float pad = item.h * 0.25f;
        float text_x = item.x + pad;
        // In an item of 200 by 40 the padding is 10. A square picture takes 30 + 10, so the text
        // starts at 50 and is 140 wide, keeping the padding at the right.
        text_x += draw_option_picture(list, frame, dropdown, static_cast<int>(i), item, text_x, 1.0f);
        draw_label(list, frame, options[i], item.h * dropdown_font_share, {text_x, item.y, item.x + item.w - pad - text_x, item.h},
                   TextAnchor::MiddleLeft, Vec4(0.1f, 0.1f, 0.1f, 1.0f));
    }
}

// Returns how far the text after the picture has to move, padding included, or 0 when the option
// has no picture.
float ImGuiDraw::draw_option_picture(ImDrawList& list, const Frame& frame, const Dropdown& dropdown, int index,
                                     const Rect& row, float x, float alpha) {
    const auto i = static_cast<std::size_t>(index);
    // The list of images may be shorter than the options or hold empty entries, and the index may
    // be negative; such an option is shown by its text alone.
    if (index < 0 || i >= dropdown.option_images.size() || !dropdown.option_images[i]) return 0.0f;
    const Picture& picture = *dropdown.option_images[i];
    const float pad = row.h * 0.25f;
    // As high as the row allows, in the picture's own shape (a flag is wider than high).
    const float side = row.h - pad;
    // In a row 40 high the picture is 30 high, so one of 60 by 40 pixels becomes 45 wide and 55 is
    // returned. The lower bound of 1 keeps a zero height from dividing.
    const float width = side * static_cast<float>(picture.width()) / static_cast<float>(std::max(1, picture.height()));
    const Rect icon{x, row.y + pad * 0.5f, width, side};
    draw_picture(list, dropdown.option_images[i], frame.min(icon), frame.max(icon), Vec4(Vec3(1.0f), alpha));
    return icon.w + pad;
}

void ImGuiDraw::draw_input_field(ImDrawList& list, const Frame& frame, const InputField& field, const Rect& rect) {
    const ImVec2 min = frame.min(rect);
    const ImVec2 max = frame.max(rect);
    const float alpha = field.colour.a;
    const float rounding = 3.0f * frame.scale;
    list.AddRectFilled(min, max, to_u32(field.colour), rounding);
    // While editing, a blue frame shows where the keys go.
    const bool editing = field.is_editing();
    const Vec4 border = editing ? Vec4(0.16f, 0.45f, 0.9f, alpha) : Vec4(0.0f, 0.0f, 0.0f, 0.35f * alpha);
    list.AddRect(min, max, to_u32(border), rounding, 0, std::max(1.0f, frame.scale) * (editing ? 2.5f : 1.0f));

    const bool empty = field.text().empty();
    const std::string shown = empty ? field.placeholder : shape_right_to_left(field.text());
    const float pixels = static_cast<float>(field.font_size) * frame.scale;
    // Done before the text is measured and drawn directly, since this method does not go through
    // draw_label().
    fonts_.note(shown);
    ImFont& font = *fonts_.pick(pixels);
    const float pad = 0.25f * (max.y - min.y);
    // No width limit and no wrapping, so this is the length of the whole text on one line.
    const float width = font.CalcTextSizeA(pixels, FLT_MAX, 0.0f, shown.data(), shown.data() + shown.size()).x;
    // Text wider than the box shows its end while edited, where the caret is, and else its start.
    const bool overflows = width > max.x - min.x - 2.0f * pad;
    // In a box of 200 by 40 the padding is 10, leaving 180. A text 260 wide starts at 200 - 10 -
    // 260 = -70 while edited, so its end sits at 190 and the clip below cuts off its start.
    const float left = editing && overflows ? max.x - pad - width : min.x + pad;
    const float top = 0.5f * (min.y + max.y - pixels);
    const Vec4 ink = empty ? field.placeholder_colour : field.text_colour;
    list.PushClipRect(min, max, true);
    // ImGui expects the font's own atlas to be the current texture when text is added, and begin()
    // left the plain one there.
    list.PushTextureID(font.ContainerAtlas->TexID);
    list.AddText(&font, pixels, {left, top}, to_u32(Vec4(Vec3(ink), ink.a * alpha)), shown.data(), shown.data() + shown.size());
    list.PopTextureID();
    if (field.caret_shown()) {
        // The text width belongs to the placeholder when the field is empty, so the caret then
        // stands at the start instead of after it.
        const float x = empty ? left : left + width + frame.scale;
        list.AddRectFilled({x, top}, {x + std::max(1.0f, 2.0f * frame.scale), top + pixels},
                           to_u32(Vec4(Vec3(field.text_colour), alpha)));
    }
    list.PopClipRect();
}

void ImGuiDraw::draw_picture(ImDrawList& list, const std::shared_ptr<Picture>& picture, ImVec2 min, ImVec2 max,
                             const Vec4& tint) {
    // A picture for which no texture is found draws nothing, and the picture itself is read only
    // after that check.
    if (const PictureTexture* texture = textures_.get(picture)) draw_tiled(list, *picture, *texture, min, max, tint);
}

void ImGuiDraw::draw_gui_item(ImDrawList& list, const Frame& frame, const GuiItem& item) {
    const ImVec2 min = frame.min(item.rect);
    const ImVec2 max = frame.max(item.rect);
    // A disabled item is drawn at half opacity. The tint is multiplied into the face, border,
    // picture and label, so they fade together.
    const Vec4 tint = item.colour * Vec4(1.0f, 1.0f, 1.0f, item.enabled ? 1.0f : 0.5f);
    const float rounding = 3.0f * frame.scale;
    switch (item.kind) {
        case GuiKind::Button:
        case GuiKind::RepeatButton: {
            const Vec4 face = item.held ? Vec4(0.42f, 0.42f, 0.46f, 0.95f) : Vec4(0.24f, 0.24f, 0.27f, 0.9f);
            list.AddRectFilled(min, max, to_u32(face * tint), rounding);
            list.AddRect(min, max, to_u32(Vec4(0.6f, 0.6f, 0.65f, 0.9f) * tint), rounding);
            // The picture is inset by 4 design units and drawn before the label, which therefore
            // lies over it.
            if (item.picture) {
                const float pad = 4.0f * frame.scale;
                draw_picture(list, item.picture, {min.x + pad, min.y + pad}, {max.x - pad, max.y - pad}, tint);
            }
            draw_label(list, frame, item.label, gui_font_size, item.rect, TextAnchor::MiddleCenter, tint);
            break;
        }
        case GuiKind::Label:
            draw_label(list, frame, item.label, gui_font_size, item.rect, TextAnchor::UpperLeft, tint);
            break;
        case GuiKind::Box: {
            list.AddRectFilled(min, max, to_u32(Vec4(0.08f, 0.08f, 0.1f, 0.75f) * tint), rounding);
            list.AddRect(min, max, to_u32(Vec4(0.5f, 0.5f, 0.55f, 0.8f) * tint), rounding);
            draw_label(list, frame, item.label, gui_font_size, item.rect, TextAnchor::UpperCenter, tint);
            break;
        }
        case GuiKind::Texture:
            draw_picture(list, item.picture, min, max, tint);
            break;
    }
}

}  // namespace bc::front
