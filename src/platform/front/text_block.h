#pragma once

#include <imgui.h>

#include <string_view>

#include "platform/ui/text.h"

namespace bc::front {

// Draws text into a box of screen pixels: wrapped at word ends to the box's width (a word
// longer than the box is broken), each line placed by the anchor, the block as a whole
// placed by it vertically. Lines that do not fit run past the box, as widget text does. An
// outline colour with any alpha rings every glyph with it, so the text reads over any scene.
void draw_text_block(ImDrawList& list, const ImFont& font, float pixel_size, std::string_view text, ImVec2 box_min,
                     ImVec2 box_max, TextAnchor anchor, ImU32 colour, ImU32 outline = 0);

}  // namespace bc::front
