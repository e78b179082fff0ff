#include "platform/ui/text.h"

#include <utility>

namespace bc {

Text::Text(std::string initial_text, int size) : text(std::move(initial_text)), font_size(size) {
    // Dark grey, readable on the light panels widgets default to.
    colour = Colour(0.196f, 0.196f, 0.196f, 1.0f);
}

}  // namespace bc
