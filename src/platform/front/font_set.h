#pragma once

#include <imgui.h>

#include <ostream>
#include <string>
#include <vector>

namespace bc::front {

// DejaVu Sans baked into ImGui's font atlas at a few pixel sizes (Latin and Arabic glyphs),
// so text of any size is drawn from the nearest sharper bake. Without the font file it says so
// once and falls back to ImGui's own font. Needs an ImGui context; load before the renderer
// backend builds the atlas texture.
class FontSet {
public:
    static constexpr const char* default_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit FontSet(std::ostream& err, const std::string& path = default_path);

    // The bake that draws text of this pixel height most sharply.
    ImFont* pick(float pixel_size) const;

private:
    std::vector<ImFont*> fonts_;  // in rising size
};

}  // namespace bc::front
