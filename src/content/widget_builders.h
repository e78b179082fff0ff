#pragma once

#include <string>
#include <utility>

#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bc {

// Small helpers the scene builders share to lay out widgets in the 1280x800 design space.
namespace palette {
inline const Colour backdrop{0.08f, 0.10f, 0.14f, 1.0f};
inline const Colour panel{0.16f, 0.19f, 0.25f, 0.92f};
// A pop-up over another panel hides what lies under it.
inline const Colour popup{0.20f, 0.24f, 0.31f, 1.0f};
inline const Colour button{0.85f, 0.62f, 0.18f, 1.0f};
inline const Colour clear{0.0f, 0.0f, 0.0f, 0.0f};
inline const Colour white{1.0f, 1.0f, 1.0f, 1.0f};
inline const Colour red{1.0f, 0.2f, 0.15f, 1.0f};
inline const Colour black{0.0f, 0.0f, 0.0f, 1.0f};
// The see-through backing of heads-up read-outs over the 3D view.
inline const Colour hud_panel{0.04f, 0.06f, 0.09f, 0.55f};
inline const Colour fire{0.78f, 0.20f, 0.16f, 1.0f};
// The cover under a modal pop-up: dims what lies under it and takes its taps.
inline const Colour modal_cover{0.0f, 0.0f, 0.0f, 0.45f};
// The frame over the button the keyboard has focused.
inline const Colour focus{1.0f, 1.0f, 1.0f, 0.35f};
inline const Colour scope{0.22f, 0.42f, 0.62f, 1.0f};
}  // namespace palette

template <class W>
W& add_widget(World& world, std::string name, Rect rect, Object* parent, Colour colour = palette::white) {
    W& widget = world.create(std::move(name), parent).add<W>();
    widget.rect = rect;
    widget.colour = colour;
    return widget;
}

// The edge or corner of the window a widget at `rect` in the design space keeps to when the
// window is wider or taller than the design space: the third of the design space its centre
// lies in, along each axis (the middle third keeps it centred).
Vec2 nearest_edges(const Rect& rect);
// Pins every widget under `root` that lies in no other widget: to its own nearest edges, or,
// with `anchor`, all of them to that one place (a group that must stay together).
void pin_to_edges(Object& root);
void pin_to(Object& root, Vec2 anchor);

Text& add_label(World& world, std::string name, Rect rect, Object* parent, std::string words, int font_size,
                TextAnchor alignment = TextAnchor::MiddleCenter);

// A button with a caption, bound to `handler` on `target`.
Button& add_button(World& world, std::string name, Rect rect, Object* parent, std::string caption, Object& target,
                   std::string handler, Value arg = {});

// The "Coins" label and its live value in the top-right corner.
void add_coin_display(World& world, Object& canvas);

// The notice of progress that could not be read or saved, along the bottom edge. Each scene
// builds it last, so it lies over all the scene's panels.
void add_progress_notice(World& world);

}  // namespace bc
