#pragma once

#include <imgui.h>

#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bc::front {

// DejaVu Sans baked into ImGui's font atlas at a few pixel sizes, so text of any size is drawn
// from the nearest sharper bake. The atlas starts with Latin and the usual punctuation; text
// with characters beyond them (Arabic after a language switch) asks for their blocks of 128
// code points, which the next rebuild adds. Without the font file it says so once and falls back to ImGui's own
// font. Needs an ImGui context.
class FontSet {
public:
    static constexpr const char* default_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit FontSet(std::ostream& err, const std::string& path = default_path);

    // The bake that draws text of this pixel height most sharply.
    ImFont* pick(float pixel_size) const;
    // Notes the characters of text about to be drawn that the atlas lacks.
    void note(std::string_view text);
    // Rebuilds the atlas with the characters noted since the last rebuild; true when it did, so
    // the font texture is uploaded again. Call outside an ImGui frame.
    bool rebuild();

private:
    void build();

    std::string path_;
    bool from_file_ = false;
    std::set<unsigned> blocks_;  // of 128 code points, added to the first ranges
    std::set<unsigned> wanted_;  // noted, not yet in the atlas
    std::vector<ImWchar> ranges_;  // read by ImGui while it builds the atlas
    std::vector<ImFont*> fonts_;  // in rising size
};

}  // namespace bc::front
