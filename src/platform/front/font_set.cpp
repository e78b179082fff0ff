#include "platform/front/font_set.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace bc::front {

namespace {

constexpr std::array<float, 7> baked_sizes = {13.0f, 18.0f, 24.0f, 32.0f, 44.0f, 60.0f, 80.0f};
// Small text gains from glyphs placed at half pixels; large text does not need it.
constexpr float oversampled_below = 26.0f;
constexpr unsigned block_bits = 7;

// Latin with its accents, the usual punctuation and the currency signs: the game's own texts.
constexpr std::array<ImWchar, 6> first_ranges = {0x0020, 0x017F, 0x2010, 0x2044, 0x20A0, 0x20BF};

// The code point at `i` in UTF-8 text, moving `i` past it; 0xFFFD for a broken sequence.
unsigned next_code_point(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned lead = byte(i++);
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    unsigned cp = lead & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

}  // namespace

FontSet::FontSet(std::ostream& err, const std::string& path) : path_(path) {
    from_file_ = static_cast<bool>(std::ifstream(path, std::ios::binary));
    if (!from_file_) err << "brindlecrest: cannot read the font " << path << "; text uses a plain built-in font\n";
    build();
    if (from_file_ && fonts_.empty()) {
        err << "brindlecrest: cannot load the font " << path << "; text uses a plain built-in font\n";
        from_file_ = false;
        build();
    }
}

void FontSet::build() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    // Neither the software mouse cursor nor textured lines are drawn, so the atlas leaves them out.
    atlas.Flags |= ImFontAtlasFlags_NoMouseCursors | ImFontAtlasFlags_NoBakedLines;
    fonts_.clear();
    if (!from_file_) {
        fonts_.push_back(atlas.AddFontDefault());
        return;
    }
    ranges_.assign(first_ranges.begin(), first_ranges.end());
    for (const unsigned block : blocks_) {
        ranges_.push_back(static_cast<ImWchar>(std::max(block << block_bits, 0x20u)));
        ranges_.push_back(static_cast<ImWchar>(((block + 1) << block_bits) - 1));
    }
    ranges_.push_back(0);
    for (const float size : baked_sizes) {
        ImFontConfig config;
        config.OversampleH = size < oversampled_below ? 2 : 1;
        config.OversampleV = 1;
        if (ImFont* font = atlas.AddFontFromFileTTF(path_.c_str(), size, &config, ranges_.data())) fonts_.push_back(font);
    }
}

ImFont* FontSet::pick(float pixel_size) const {
    for (ImFont* font : fonts_) {
        if (font->FontSize >= pixel_size * 0.95f) return font;
    }
    return fonts_.back();
}

void FontSet::note(std::string_view text) {
    if (!from_file_) return;
    const ImFont& font = *fonts_.front();
    for (std::size_t i = 0; i < text.size();) {
        // Plain ASCII is always in the atlas; this keeps the usual text to a byte test.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const unsigned cp = next_code_point(text, i);
        // ImGui keeps characters in 16 bits.
        if (cp > 0xFFFF || font.FindGlyphNoFallback(static_cast<ImWchar>(cp))) continue;
        const unsigned block = cp >> block_bits;
        if (!blocks_.contains(block)) wanted_.insert(block);
    }
}

bool FontSet::rebuild() {
    if (wanted_.empty()) return false;
    blocks_.merge(wanted_);
    wanted_.clear();
    build();
    return true;
}

}  // namespace bc::front
