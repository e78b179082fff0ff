#include "platform/front/text_block.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace bc::front {

namespace {

struct Line {
    const char* begin;
    const char* end;
    float width;
};

// 0 left/top, 0.5 centre, 1 right/bottom.
ImVec2 anchor_share(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

const char* skip_utf8_continuation(const char* p, const char* end) {
    while (p < end && (static_cast<unsigned char>(*p) & 0xC0) == 0x80) ++p;
    return p;
}

void wrap_paragraph(const ImFont& font, float pixel_size, const char* s, const char* end, float width,
                    std::vector<Line>& out) {
    if (s == end) {
        out.push_back({s, end, 0.0f});
        return;
    }
    const float scale = pixel_size / font.FontSize;
    while (s < end) {
        const char* eol = font.CalcWordWrapPositionA(scale, s, end, width);
        // Too narrow for even one glyph: put one there anyway so the text still shows.
        if (eol == s) eol = skip_utf8_continuation(s + 1, end);
        const float w = font.CalcTextSizeA(pixel_size, FLT_MAX, 0.0f, s, eol).x;
        out.push_back({s, eol, w});
        s = eol;
        while (s < end && *s == ' ') ++s;
    }
}

}  // namespace

void draw_text_block(ImDrawList& list, const ImFont& font, float pixel_size, std::string_view text, ImVec2 box_min,
                     ImVec2 box_max, TextAnchor anchor, ImU32 colour, ImU32 outline) {
    if (text.empty() || pixel_size <= 0.5f) return;
    const float width = std::max(1.0f, box_max.x - box_min.x);
    std::vector<Line> lines;
    const char* s = text.data();
    const char* end = s + text.size();
    while (s <= end) {
        const char* newline = std::find(s, end, '\n');
        wrap_paragraph(font, pixel_size, s, newline, width, lines);
        if (newline == end) break;
        s = newline + 1;
    }
    // Glyphs come from the font's atlas, whatever the list draws with around the text.
    list.PushTextureID(font.ContainerAtlas->TexID);
    const ImVec2 share = anchor_share(anchor);
    const float block_height = pixel_size * static_cast<float>(lines.size());
    float y = box_min.y + (box_max.y - box_min.y - block_height) * share.y;
    const bool outlined = (outline & IM_COL32_A_MASK) != 0;
    // About a twentieth of the glyph height, never under a pixel.
    const float ring = std::max(1.0f, std::round(pixel_size / 20.0f));
    for (const Line& line : lines) {
        const float x = box_min.x + (width - line.width) * share.x;
        if (line.begin != line.end) {
            if (outlined) {
                // Four diagonal copies reach the ring on every side; the software renderer pays
                // for each copy of every glyph.
                for (const ImVec2 d : {ImVec2(-1, -1), ImVec2(1, -1), ImVec2(-1, 1), ImVec2(1, 1)}) {
                    list.AddText(&font, pixel_size, ImVec2(x + d.x * ring, y + d.y * ring), outline, line.begin,
                                 line.end);
                }
            }
            list.AddText(&font, pixel_size, ImVec2(x, y), colour, line.begin, line.end);
        }
        y += pixel_size;
    }
    list.PopTextureID();
}

}  // namespace bc::front
