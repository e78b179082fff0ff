#include "platform/front/font_set.h"

#include <array>
#include <fstream>

namespace bc::front {

namespace {

constexpr std::array<float, 7> baked_sizes = {13.0f, 18.0f, 24.0f, 32.0f, 44.0f, 60.0f, 80.0f};

// Latin with its accents, the usual punctuation and currency signs, and Arabic with the
// presentation forms that shaped Arabic text is written in.
constexpr ImWchar glyph_ranges[] = {
    0x0020, 0x017F, 0x2010, 0x2044, 0x20A0, 0x20BF, 0x0600, 0x06FF, 0xFB50, 0xFDFF, 0xFE70, 0xFEFF, 0,
};

}  // namespace

FontSet::FontSet(std::ostream& err, const std::string& path) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    if (!std::ifstream(path, std::ios::binary)) {
        err << "brindlecrest: cannot read the font " << path << "; text uses a plain built-in font\n";
        fonts_.push_back(atlas.AddFontDefault());
        return;
    }
    for (float size : baked_sizes) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        if (ImFont* font = atlas.AddFontFromFileTTF(path.c_str(), size, &config, glyph_ranges)) fonts_.push_back(font);
    }
    if (fonts_.empty()) {
        err << "brindlecrest: cannot load the font " << path << "; text uses a plain built-in font\n";
        fonts_.push_back(atlas.AddFontDefault());
    }
}

ImFont* FontSet::pick(float pixel_size) const {
    for (ImFont* font : fonts_) {
        if (font->FontSize >= pixel_size * 0.95f) return font;
    }
    return fonts_.back();
}

}  // namespace bc::front
