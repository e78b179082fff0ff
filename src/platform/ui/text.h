#pragma once

#include <string>

#include "platform/ui/widget.h"

namespace bc {

// Where text sits in its rect.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A line or block of text drawn by the front end in its rect.
class Text : public Widget {
    BC_BEHAVIOUR(Text, Widget)

public:
    explicit Text(std::string text = {}, int font_size = 14);

    std::string text;
    int font_size;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Right-to-left text (Arabic), shaped and reordered before drawing.
    bool rtl = false;
};
BC_MESSAGES(Text)

}  // namespace bc
