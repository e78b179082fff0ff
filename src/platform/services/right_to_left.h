#pragma once

#include <string>
#include <string_view>

namespace bc {

// Arabic text as the game stores it (logical order, the letters' plain forms) turned into what
// a left-to-right text drawer must draw: each letter in its joined presentation form (initial,
// medial, final or isolated, lam-alef ligatures included) and the line in visual order, so the
// first letter is drawn rightmost. Text with no right-to-left letters comes back unchanged.
std::string shape_right_to_left(std::string_view logical_utf8);

}  // namespace bc
