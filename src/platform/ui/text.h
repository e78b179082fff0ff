#pragma once

#include <string>
#include <utility>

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
};
BC_MESSAGES(Text)

// Sets the text of the referenced widget; does nothing once it is gone.
inline void set_text(const Ref<Text>& widget, std::string value) {
    if (Text* text = widget.get()) text->text = std::move(value);
}

}  // namespace bc
