#pragma once

#include <vector>

#include "platform/front/pixel_rect.h"

namespace bc::front {

// The part of `screen` that stays visible under `opaque` rectangles laid over it, as one
// rectangle: the screen is trimmed from each side by every opaque rectangle that reaches across
// what is left of it from edge to edge (a letterbox bar, the scope's mask, a full-screen
// backdrop), until none trims it further. Opaque rectangles that cover only a middle part are
// left out, so the result always holds every visible pixel. Empty when nothing shows.
PixelRect uncovered_area(const PixelRect& screen, const std::vector<PixelRect>& opaque);

}  // namespace bc::front
